// Test support library.
