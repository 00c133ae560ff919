#pragma once
// Small helpers of the window tests: controls found by their names, texts shown as the window
// shows table bytes (Latin-1).
#include <QString>
#include <QWidget>
#include <string>

namespace tabrelo {

// The child control `name` of `window`; a test without it cannot go on.
template <typename T>
T* Control(const QWidget& window, const char* name) {
    T* control = window.findChild<T*>(name);
    if (control == nullptr) qFatal("no control %s", name);
    return control;
}

inline QString Shown(const std::string& text) { return QString::fromLatin1(text.c_str()); }

// A caption as read, without the marks of its Alt key ("Check DBF &Data" reads "Check DBF Data";
// a doubled "&&" is one "&").
inline QString WithoutMnemonic(const QString& caption) {
    QString read;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;
        read += caption[i];
    }
    return read;
}

}  // namespace tabrelo
