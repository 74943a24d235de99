#pragma once
#include <QWidget>

// 1440 twips per inch; pixels = twips x logical DPI / 1440.
namespace Twips {
int toPixelsX(int twips, const QWidget* w = nullptr);
int toPixelsY(int twips, const QWidget* w = nullptr);
int fromPixelsX(int pixels, const QWidget* w = nullptr);
int fromPixelsY(int pixels, const QWidget* w = nullptr);
} // namespace Twips
