#include "WholeFile.h"

WholeFile::WholeFile(const QString& path) : m_file(path) {}

bool WholeFile::fail() {
    if (!m_failed) {
        // The reason is taken before cancelWriting() puts its own text in its place.
        m_reason = m_file.errorString();
        if (m_reason.isEmpty() || m_file.error() == QFileDevice::NoError)
            m_reason = QStringLiteral("The file couldn't be written.");
        m_failed = true;
    }
    if (m_file.isOpen()) {
        m_file.cancelWriting();
        // commit() after cancelWriting() removes the temporary file now, not at destruction.
        m_file.commit();
    }
    return false;
}

bool WholeFile::open(QFileDevice::Permissions permissions) {
    // Unbuffered: every write reaches the file at once and a failure comes back with its
    // own errno, not as a short count from a later flush.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail();
    if (permissions != QFileDevice::Permissions() && !m_file.setPermissions(permissions))
        return fail();
    return true;
}

bool WholeFile::write(const QByteArray& bytes) {
    if (m_failed || !m_file.isOpen())
        return false;
    // A short write (a limit reached part way) is followed by one for the rest, whose
    // failure then carries the system's reason.
    qsizetype done = 0;
    while (done < bytes.size()) {
        const qint64 written = m_file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0 || m_file.error() != QFileDevice::NoError)
            return fail();
        done += written;
    }
    return true;
}

bool WholeFile::commit() {
    if (m_failed || !m_file.isOpen())
        return false;
    // What the buffer still holds must reach the disk before the rename: commit()'s own
    // flush ignores a failure and would put the cut file in place.
    if (!m_file.flush() || m_file.error() != QFileDevice::NoError)
        return fail();
    // A failed rename leaves its reason; the temporary file is already gone.
    return m_file.commit() || fail();
}

std::optional<QString> WholeFile::save(const QString& path, const QByteArray& bytes,
                                       QFileDevice::Permissions permissions) {
    WholeFile file(path);
    if (file.open(permissions) && file.write(bytes) && file.commit())
        return std::nullopt;
    return file.reason();
}
