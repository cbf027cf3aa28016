#pragma once
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QUrl>

namespace ui {

// The program's resources by numeric id, as its windows name them. The
// artwork lies in the Qt resource tree under ":/art/<kind>/<id>.<ext>".
enum class ResKind { Bitmap, Icon, Png, Gif, Wave };

// The resource path of one item (whether or not it exists).
QString ResourcePath(ResKind kind, int id);

// Bitmap and icon by id; null when there is no such resource (id 0 never exists).
QPixmap LoadBitmap(int id);
QIcon LoadIcon(int id);
// A PNG resource, decoded; null when missing or undecodable.
QImage LoadPng(int id);
// A GIF resource's path for QMovie, a WAVE resource's address for QSoundEffect.
QString GifPath(int id);
QUrl WaveUrl(int id);

// A string-table text.
QString LoadText(int id);

// Makes the artwork available; every function above calls it, callers need not.
void InitResources();

} // namespace ui
