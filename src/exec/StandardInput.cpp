#include "exec/StandardInput.h"

#include "helper/HelperProtocol.h"

#include <cstring>

StandardInput::StandardInput(QByteArrayView bytes)
    : m_bytes(bytes.data(), std::size_t(bytes.size())), m_given(true) {}

StandardInput::StandardInput(StandardInput&& other) noexcept
    : m_bytes(std::move(other.m_bytes)), m_given(other.m_given) {
    // A short value is copied, not moved: the old buffer still holds it.
    other.clear();
}

StandardInput& StandardInput::operator=(StandardInput&& other) noexcept {
    if (this != &other) {
        clear();
        m_bytes = std::move(other.m_bytes);
        m_given = other.m_given;
        other.clear();
    }
    return *this;
}

StandardInput::~StandardInput() {
    clear();
}

void StandardInput::clear() {
    HelperProtocol::wipe(m_bytes);
    m_given = false;
}

void StandardInput::wipe(QByteArray& buffer) {
    if (buffer.isDetached() && buffer.capacity() > 0) {
        ::explicit_bzero(buffer.data(), std::size_t(buffer.capacity()));
        // Kept, zeroed, until the array goes: truncating never reallocates.
        buffer.truncate(0);
        return;
    }
    buffer.clear();
}
