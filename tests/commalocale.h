#pragma once

#include <QtGlobal>

#include <clocale>
#include <cstring>
#include <string>

// The tests of the files the library writes run a second time with CTest under a comma-decimal locale
// (LC_ALL set, and BRISEL_COMMA_LOCALE to tell that run apart). QCoreApplication takes the C library's
// locale from the environment, as the host application does, so numbers written with the C library's
// formatting would come out with commas there. Without such a locale on the machine, that run has nothing
// to show: this tells it to skip.
inline bool commaLocaleMissing()
{
    return qEnvironmentVariableIsSet("BRISEL_COMMA_LOCALE")
        && std::strcmp(std::localeconv()->decimal_point, ",") != 0;
}

#define BRISEL_SKIP_WITHOUT_COMMA_LOCALE()                                                                  \
    do {                                                                                                     \
        if (commaLocaleMissing())                                                                            \
            QSKIP("No comma-decimal locale on this machine (the Makefile's deps step makes one)");           \
    } while (false)

// Switches the C library's numeric formatting to a comma-decimal locale for as long as it lives, as a
// host application running under such a locale has it; ok() is false when the machine has none.
class CommaLocale
{
public:
    CommaLocale()
    {
        const char *current = std::setlocale(LC_NUMERIC, nullptr);
        m_saved = current ? current : "C";
        for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
            if (std::setlocale(LC_NUMERIC, name) && std::strcmp(std::localeconv()->decimal_point, ",") == 0) {
                m_ok = true;
                return;
            }
        }
        std::setlocale(LC_NUMERIC, m_saved.c_str());
    }
    ~CommaLocale() { std::setlocale(LC_NUMERIC, m_saved.c_str()); }
    CommaLocale(const CommaLocale &) = delete;
    CommaLocale &operator=(const CommaLocale &) = delete;

    bool ok() const { return m_ok; }

private:
    std::string m_saved;
    bool m_ok = false;
};
