#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <string>
#include <string_view>

// What a root command reads on its standard input, handed to the helper over its
// connection. This is how a secret reaches root: no file is involved whose name someone
// else could swap. Move-only, so no copy is made by accident, and its bytes are zeroed
// when it is dropped. Empty by default: the command then reads nothing (/dev/null).
class StandardInput {
public:
    StandardInput() = default;
    // Copies `bytes`; the caller zeroes its own buffer (wipe).
    explicit StandardInput(QByteArrayView bytes);
    StandardInput(StandardInput&& other) noexcept;
    StandardInput& operator=(StandardInput&& other) noexcept;
    StandardInput(const StandardInput&) = delete;
    StandardInput& operator=(const StandardInput&) = delete;
    ~StandardInput();

    // Whether there is anything to hand over (also when it is zero bytes long).
    explicit operator bool() const { return m_given; }
    std::string_view bytes() const { return m_bytes; }

    // Zeroes the bytes `buffer` holds alone and empties it. Data it shares with another
    // array, or a literal's, is only let go: whoever else holds it answers for it.
    static void wipe(QByteArray& buffer);

private:
    void clear();

    std::string m_bytes;
    bool m_given = false;
};
