/*
 * Maps a kind and number to a path in Qt's resource system under ":/art". Every loader except
 * LoadText first makes sure the artwork's resources are registered, once across all threads.
 * Bitmaps are cached in QPixmapCache by path. Icons, PNG images, GIF paths and wave URLs are built
 * fresh each call, and texts come from the string table.
 */
#include "platform/ui/Resources.h"

#include "platform/base/StringTable.h"

#include <QFile>
#include <QPixmapCache>

#include <mutex>

// The artwork is compiled into a static library; naming its initialiser pulls it in.
static void InitArtwork()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, hence this file-scope function.
    Q_INIT_RESOURCE(art);
}

namespace ui {

void InitResources()
{
    static std::once_flag once;
    // call_once registers once even when several threads make their first call together.
    std::call_once(once, InitArtwork);
}

QString ResourcePath(ResKind kind, int id)
{
    const QString number = QString::number(id);
    switch (kind) {
    case ResKind::Bitmap:
        return QStringLiteral(":/art/bitmap/") + number + QStringLiteral(".png");
    case ResKind::Icon:
        return QStringLiteral(":/art/icon/") + number + QStringLiteral(".png");
    case ResKind::Png:
        return QStringLiteral(":/art/png/") + number + QStringLiteral(".png");
    case ResKind::Gif:
        return QStringLiteral(":/art/gif/") + number + QStringLiteral(".gif");
    case ResKind::Wave:
        return QStringLiteral(":/art/wave/") + number + QStringLiteral(".wav");
    }
    // Reached only for a value outside the enumerators.
    return {};
}

QPixmap LoadBitmap(int id)
{
    InitResources();
    // A non-positive id gives a null pixmap without touching the cache.
    if (id <= 0)
        return {};
    const QString path = ResourcePath(ResKind::Bitmap, id);
    QPixmap pixmap;
    // A cache hit fills the pixmap. On a miss the file is loaded and cached; a failed load stays
    // null and is not cached, so the next call tries again.
    if (!QPixmapCache::find(path, &pixmap) && pixmap.load(path))
        QPixmapCache::insert(path, pixmap);
    return pixmap;
}

QIcon LoadIcon(int id)
{
    InitResources();
    const QString path = ResourcePath(ResKind::Icon, id);
    return id > 0 && QFile::exists(path) ? QIcon(path) : QIcon();
}

QImage LoadPng(int id)
{
    InitResources();
    return id > 0 ? QImage(ResourcePath(ResKind::Png, id)) : QImage();
}

QString GifPath(int id)
{
    InitResources();
    // No id check here: any id yields a path.
    return ResourcePath(ResKind::Gif, id);
}

QUrl WaveUrl(int id)
{
    InitResources();
    // "qrc" plus ":/art/wave/N.wav" gives "qrc:/art/wave/N.wav", the URL form of a resource path.
    return QUrl(QStringLiteral("qrc") + ResourcePath(ResKind::Wave, id));
}

QString LoadText(int id)
{
    return QString::fromStdString(res::LoadString(id));
}

} // namespace ui
