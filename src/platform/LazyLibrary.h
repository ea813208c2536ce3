#pragma once

#include <QLibrary>
#include <QString>

// A shared library the program loads the first time a feature needs it rather
// than at start-up, and the functions taken from it. The library stays loaded.
class LazyLibrary {
public:
    // `name` without "lib" and ".so"; `majorVersion` picks lib<name>.so.<majorVersion>.
    LazyLibrary(const QString& name, int majorVersion) : m_library(name, majorVersion) {
        m_complete = m_library.load();
    }

    // Points `function` at the library's function of that name, or at nothing when
    // the library or the function is missing (and then the library is not complete).
    template <typename Function> void resolve(Function*& function, const char* name) {
        function = m_complete ? reinterpret_cast<Function*>(m_library.resolve(name)) : nullptr;
        m_complete = m_complete && function;
    }

    // Whether the library loaded and had every function asked for.
    bool complete() const { return m_complete; }

private:
    QLibrary m_library;
    bool m_complete = false;
};
