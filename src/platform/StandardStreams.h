#pragma once
// The standard input, output and error held from the first moment of a program. A program started
// with one of them closed would otherwise hand its number to the first file it opens, and every
// report line or warning meant for the terminal would be written into that file (the recoding
// table, the settings file).
namespace tabrelo {

// Puts the null device in the place of each standard stream the program was started without.
// Called first thing in main, before any file is opened. False when a stream is missing and the
// null device cannot be opened: the program must then open no file at all.
bool GuardStandardStreams();

}  // namespace tabrelo
