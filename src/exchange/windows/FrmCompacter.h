#pragma once
#include "exchange/ExchangeFamily.h"

#include <QDialog>
#include <functional>

class AppContext;
class QCheckBox;
class QLineEdit;
class QPushButton;

// The compaction of a family's files (modal): one's own records deleted up to a date, then the
// deleted records dropped from the files.
class FrmCompacter : public QDialog {
    Q_OBJECT
public:
    FrmCompacter(AppContext& ctx, const ExchangeFamily& family, QWidget* parent = nullptr);

    // The copies at work on the data folder, this one included (the access markers).
    std::function<int()> usersAtWork;

    void valider();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AppContext& m_ctx;
    const ExchangeFamily& m_family;
    QCheckBox* m_delete;
    QLineEdit* m_date;
    QCheckBox* m_compact;
    QPushButton* m_valider;
};
