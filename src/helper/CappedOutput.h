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
    std::size_t omitted() const { return m_omitted; }

private:
    std::size_t m_headCap;
    std::size_t m_tailCap;
    std::string m_head;
    std::string m_tail; // ring buffer once full
    std::size_t m_tailStart = 0;
    std::size_t m_omitted = 0;
};
