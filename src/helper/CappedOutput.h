#pragma once

#include <cstddef>
#include <string>

// Everything one stream of a command wrote, up to a cap: beyond it the first half and the
// last half of the cap are kept and a note tells how much was left out between them, so
// a runaway command cannot exhaust the helper's memory.
class CappedOutput {
public:
    explicit CappedOutput(std::size_t cap);
    void append(const char* data, std::size_t size);
    std::string bytes() const;
    std::size_t omitted() const { return omitted_; }

private:
    std::size_t headCap_;
    std::size_t tailCap_;
    std::string head_;
    std::string tail_; // ring buffer once full
    std::size_t tailStart_ = 0;
    std::size_t omitted_ = 0;
};
