/*
 * Implements both the plain dialog interface and the four-button series question with real Qt
 * boxes, so SeriesQuestions::ask finds the series form through dynamic_cast. The parent, possibly
 * null and settable after construction, is the window every box and picker opens over.
 */
#pragma once
#include "common/Dialogs.h"
#include "common/SeriesQuestions.h"

class QWidget;

// The real boxes and file pickers.
class QtDialogs : public Dialogs, public SeriesQuestions {
public:
    explicit QtDialogs(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }

    void message(Icon icon, const QString& title, const QString& text) override;
    Dialogs::Answer question(Icon icon, const QString& title, const QString& text, bool defaultNo,
                    bool withCancel) override;
    SeriesQuestions::Answer questionInSeries(Icon icon, const QString& title, const QString& text) override;
    QString openFile(const QString& title, const QString& folder, const QString& filter) override;
    QString saveFile(const QString& title, const QString& proposedPath, const QString& filter) override;
    QString chooseFolder(const QString& title, const QString& folder) override;

private:
    QWidget* m_parent;
};
