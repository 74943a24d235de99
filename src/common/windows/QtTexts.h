#pragma once

class QCoreApplication;

// Qt's own texts in French: the system menu of the child windows, the standard buttons and
// dialogs, the print dialog. Loaded from the translations the system ships (Debian's
// qt6-translations-l10n) by every program with windows, before its first window. Returns false
// when they are not installed: the texts then stay as Qt has them.
namespace QtTexts {
bool installFrench(QCoreApplication& app);
}
