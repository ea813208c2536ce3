#include "helper/CappedOutput.h"

#include <algorithm>

CappedOutput::CappedOutput(std::size_t cap) : m_headCap(cap / 2), m_tailCap(cap - cap / 2) {}

void CappedOutput::append(const char* data, std::size_t size) {
    const std::size_t toHead = std::min(size, m_headCap - m_head.size());
    m_head.append(data, toHead);
    data += toHead;
    size -= toHead;
    if (size == 0 || m_tailCap == 0) {
        m_omitted += size;
        return;
    }
    if (size >= m_tailCap) {
        m_omitted += m_tail.size() + (size - m_tailCap);
        m_tail.assign(data + (size - m_tailCap), m_tailCap);
        m_tailStart = 0;
        return;
    }
    const std::size_t room = m_tailCap - m_tail.size();
    const std::size_t direct = std::min(room, size);
    m_tail.append(data, direct);
    data += direct;
    size -= direct;
    // Full: overwrite the oldest bytes.
    for (std::size_t i = 0; i < size; ++i) {
        m_tail[m_tailStart] = data[i];
        m_tailStart = (m_tailStart + 1) % m_tailCap;
        ++m_omitted;
    }
}

std::string CappedOutput::bytes() const {
    std::string all = m_head;
    if (m_omitted > 0)
        all += "\n[… " + std::to_string(m_omitted) + " bytes of output left out …]\n";
    all.append(m_tail, m_tailStart, std::string::npos);
    all.append(m_tail, 0, m_tailStart);
    return all;
}
