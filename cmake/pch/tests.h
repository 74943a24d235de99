// The test programs' headers: the test library over the core set, and the widget module for the
// tests of windows. Which of the two a test gets follows what it links (cmake/BuildSpeed.cmake),
// so that the application QTEST_MAIN makes for it stays the same.
#pragma once
#include "core.h"

#ifdef QT_WIDGETS_LIB
#include <QtWidgets>
#endif
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
