// The window libraries' headers: the core set and the whole widget module.
#pragma once
#include "core.h"

#include <QtGui>
#include <QtWidgets>
