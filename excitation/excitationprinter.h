#pragma once

#include <tinyxml2.h>

#include <cstdio>
#include <memory>

namespace brisel {

// TinyXML-2's streaming printer writing to a file through a large buffer of its own. The plain printer
// hands every fragment (a bracket, a name, a quote) to fwrite, whose per-call cost dominated writing
// excitation files of millions of elements; the text written is the same.
class ExcitationPrinter : public tinyxml2::XMLPrinter
{
public:
    explicit ExcitationPrinter(FILE *file);
    ~ExcitationPrinter() override;
    ExcitationPrinter(const ExcitationPrinter &) = delete;
    ExcitationPrinter &operator=(const ExcitationPrinter &) = delete;

    // Writes out what is buffered; false when the file refused any of the text so far.
    bool flush();

protected:
    void Print(const char *format, ...) override;
    void Write(const char *data, size_t size) override;
    void Putc(char ch) override;

private:
    static constexpr size_t bufferSize = 1 << 18;

    FILE *m_file;
    std::unique_ptr<char[]> m_buffer;
    size_t m_used = 0;
    bool m_failed = false;
};

} // namespace brisel
