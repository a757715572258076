/*
 * Collects every fragment that the tinyxml2 printer emits in its own 256 KiB buffer (1 << 18
 * bytes) and hands that buffer to fwrite only when it is full, on flush, or on destruction. Write,
 * Putc and Print all append to m_buffer. The first short fwrite sets m_failed; after that nothing
 * more is written, and flush keeps returning false.
 */
#include "excitationprinter.h"

#include <cstdarg>
#include <cstring>
#include <vector>

namespace brisel {

ExcitationPrinter::ExcitationPrinter(FILE *file)
    : tinyxml2::XMLPrinter(nullptr), m_file(file), m_buffer(new char[bufferSize])
{
}

ExcitationPrinter::~ExcitationPrinter()
{
    flush();
}

bool ExcitationPrinter::flush()
{
    if (m_used > 0 && !m_failed)
        m_failed = std::fwrite(m_buffer.get(), 1, m_used, m_file) != m_used;
    m_used = 0;
    return !m_failed;
}

void ExcitationPrinter::Write(const char *data, size_t size)
{
    // A fragment that does not fit in the space left flushes the buffer first. A fragment larger
    // than the whole buffer (over 262144 bytes) goes straight to the file, so it is never split.
    if (size > bufferSize - m_used) {
        flush();
        if (size > bufferSize) {
            if (!m_failed)
                m_failed = std::fwrite(data, 1, size, m_file) != size;
            return;
        }
    }
    std::memcpy(m_buffer.get() + m_used, data, size);
    m_used += size;
}

void ExcitationPrinter::Putc(char ch)
{
    if (m_used == bufferSize)
        flush();
    m_buffer[m_used++] = ch;
}

void ExcitationPrinter::Print(const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    va_list copy;
    // vsnprintf uses up its va_list, so this copy is kept for a second formatting pass when the
    // text does not fit.
    va_copy(copy, arguments);
    char small[256];
    const int length = std::vsnprintf(small, sizeof small, format, arguments);
    va_end(arguments);
    if (length >= 0 && static_cast<size_t>(length) < sizeof small) {
        Write(small, static_cast<size_t>(length));
    } else if (length >= 0) {
        std::vector<char> large(static_cast<size_t>(length) + 1);
        std::vsnprintf(large.data(), large.size(), format, copy);
        Write(large.data(), static_cast<size_t>(length));
    }
    va_end(copy);
}

} // namespace brisel
