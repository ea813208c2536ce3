#pragma once

#include "exec/ShellResult.h"
#include "support/ModelPrinters.h"

#include <ostream>

inline void PrintTo(const ShellResult& r, std::ostream* os) {
    *os << "{status " << r.status << ", out \"" << r.out.toStdString() << "\", err \"" << r.err.toStdString()
        << "\"}";
}
