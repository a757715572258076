/*
 * Handlers that answer file-name questions and list directories for the extension language.
 * filePart and entryList wrap each one in guardedHandler, read argument 0 as a path and turn Qt's
 * answers into host strings or lists of strings.
 */
#include "filehandlers.h"

#include "host/callarguments.h"
#include "host/handlerguard.h"
#include "host/tarnruntime.h"

#include <QDir>
#include <QFileInfo>

namespace brisel {

namespace {

TarnValue *noValue()
{
    return nullptr;
}

// Host strings are UTF-8; QFileInfo and QDir encode and decode the file system's names themselves.
template<typename Part>
TarnValue *filePart(const char *function, Part part)
{
    return guardedHandler(
        function,
        [&part]() -> TarnValue * {
            bool ok = true;
            const QString path = stringArgument(0, &ok);
            if (!ok)
                return nullptr;
            // For example "/tmp/a.tar.gz" gives "a.tar.gz" for fileName, "a.tar" for
            // completeBaseName and "/tmp" for absolutePath; the UTF-8 bytes go to the host as a C
            // string.
            return tval_create_string(part(QFileInfo(path)).toUtf8().constData());
        },
        noValue);
}

// A list of the directory's entries, or NULL for a missing argument or an empty listing.
TarnValue *entryList(const char *function, QDir::Filters filters)
{
    return guardedHandler(
        function,
        [filters]() -> TarnValue * {
            bool ok = true;
            const QString path = stringArgument(0, &ok);
            if (!ok)
                return nullptr;
            // NoSort keeps the file system's order. A directory that does not exist lists nothing
            // and so answers NULL, like an empty one.
            const QStringList names = QDir(path).entryList(filters, QDir::NoSort);
            if (names.isEmpty())
                return nullptr;
            TarnValue *list = tval_create_list();
            for (const QString &name : names)
                tval_put_list_item(list, tval_create_string(name.toUtf8().constData()));
            return list;
        },
        noValue);
}

} // namespace

TarnValue *RaVo_brisel_getShortFileName()
{
    return filePart("RaVo_brisel_getShortFileName", [](const QFileInfo &info) { return info.fileName(); });
}

TarnValue *RaVo_brisel_getCompleteBaseName()
{
    return filePart("RaVo_brisel_getCompleteBaseName", [](const QFileInfo &info) { return info.completeBaseName(); });
}

TarnValue *RaVo_brisel_getAbsolutePath()
{
    return filePart("RaVo_brisel_getAbsolutePath", [](const QFileInfo &info) { return info.absolutePath(); });
}

TarnValue *RaVo_brisel_getFileNameList()
{
    return entryList("RaVo_brisel_getFileNameList", QDir::Files);
}

TarnValue *RaVo_brisel_getDirNameList()
{
    // NoDotAndDotDot leaves "." and ".." out, so a directory with no subdirectories answers NULL.
    return entryList("RaVo_brisel_getDirNameList", QDir::Dirs | QDir::NoDotAndDotDot);
}

} // namespace brisel
