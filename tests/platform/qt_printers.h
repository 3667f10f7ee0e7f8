#pragma once

// Readable failure messages for the Qt values the widget tests compare. GoogleTest finds
// these by argument-dependent lookup, so they live beside the Qt types. Every test file of a
// program that compares these types must include this: GoogleTest's printing templates are
// instantiated in each file, and the linker keeps only one of the instantiations.
#include <ostream>

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

inline void PrintTo(const QPoint& p, std::ostream* os) { *os << "(" << p.x() << "," << p.y() << ")"; }
inline void PrintTo(const QSize& s, std::ostream* os) { *os << s.width() << "x" << s.height(); }
inline void PrintTo(const QRect& r, std::ostream* os)
{
    *os << "(" << r.x() << "," << r.y() << " " << r.width() << "x" << r.height() << ")";
}
inline void PrintTo(const QColor& c, std::ostream* os)
{
    *os << "rgb(" << c.red() << "," << c.green() << "," << c.blue() << ")";
}
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QImage& image, std::ostream* os)
{
    *os << "QImage " << image.width() << "x" << image.height();
}
