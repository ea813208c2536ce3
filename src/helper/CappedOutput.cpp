#include "helper/CappedOutput.h"

#include <algorithm>

CappedOutput::CappedOutput(std::size_t cap) : headCap_(cap / 2), tailCap_(cap - cap / 2) {}

void CappedOutput::append(const char* data, std::size_t size) {
    const std::size_t toHead = std::min(size, headCap_ - head_.size());
    head_.append(data, toHead);
    data += toHead;
    size -= toHead;
    if (size == 0 || tailCap_ == 0) {
        omitted_ += size;
        return;
    }
    if (size >= tailCap_) {
        omitted_ += tail_.size() + (size - tailCap_);
        tail_.assign(data + (size - tailCap_), tailCap_);
        tailStart_ = 0;
        return;
    }
    const std::size_t room = tailCap_ - tail_.size();
    const std::size_t direct = std::min(room, size);
    tail_.append(data, direct);
    data += direct;
    size -= direct;
    // Full: overwrite the oldest bytes.
    for (std::size_t i = 0; i < size; ++i) {
        tail_[tailStart_] = data[i];
        tailStart_ = (tailStart_ + 1) % tailCap_;
        ++omitted_;
    }
}

std::string CappedOutput::bytes() const {
    std::string all = head_;
    if (omitted_ > 0)
        all += "\n[… " + std::to_string(omitted_) + " bytes of output left out …]\n";
    all.append(tail_, tailStart_, std::string::npos);
    all.append(tail_, 0, tailStart_);
    return all;
}
