#include "filehandlers.h"

#include "host/callarguments.h"
#include "host/tarnruntime.h"

#include <QDir>
#include <QFileInfo>

namespace brisel {

namespace {

template<typename Part>
TarnValue *filePart(Part part)
{
    bool ok = true;
    const QString path = stringArgument(0, &ok);
    if (!ok)
        return nullptr;
    return tval_create_string(part(QFileInfo(path)).toLatin1().constData());
}

// A list of the directory's entries, or NULL for a missing argument or an empty listing.
TarnValue *entryList(QDir::Filters filters)
{
    bool ok = true;
    const QString path = stringArgument(0, &ok);
    if (!ok)
        return nullptr;
    const QStringList names = QDir(path).entryList(filters, QDir::NoSort);
    if (names.isEmpty())
        return nullptr;
    TarnValue *list = tval_create_list();
    for (const QString &name : names)
        tval_put_list_item(list, tval_create_string(name.toLatin1().constData()));
    return list;
}

} // namespace

TarnValue *RaVo_brisel_getShortFileName()
{
    return filePart([](const QFileInfo &info) { return info.fileName(); });
}

TarnValue *RaVo_brisel_getCompleteBaseName()
{
    return filePart([](const QFileInfo &info) { return info.completeBaseName(); });
}

TarnValue *RaVo_brisel_getAbsolutePath()
{
    return filePart([](const QFileInfo &info) { return info.absolutePath(); });
}

TarnValue *RaVo_brisel_getFileNameList()
{
    return entryList(QDir::Files);
}

TarnValue *RaVo_brisel_getDirNameList()
{
    return entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

} // namespace brisel
