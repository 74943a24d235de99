/*
 * Lets the user choose an extract of the directory and sends it to the print preview. Three groups
 * of radio buttons choose the letter range, member or family rows, and the category; choosing
 * families forces the whole directory. imprimer first runs the print options dialog, then fills a
 * DirectoryExtract from the buttons, has DirectoryExtracts::remplir fill a DirectoryPrint, and
 * passes its rows to the navigator's preview. Fermer and Escape close the parent widget when there
 * is one.
 */
#include "directory/windows/FrmImpressionRepertoire.h"

#include "directory/print/DirectoryPrint.h"
#include "directory/windows/FrmConfigImpressRepertoire.h"
#include "store/AppContext.h"
#include "ui/Navigator.h"
#include "ui/StoreErrors.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Returns a radio button with the given object name, parented to the group box it is given.
QRadioButton* option(QWidget* parent, const QString& name, const QString& caption) {
    auto* b = new QRadioButton(caption, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

FrmImpressionRepertoire::FrmImpressionRepertoire(AppContext& ctx, Navigator& nav, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_nav(nav) {
    setObjectName(QStringLiteral("FrmImpressionRepertoire"));
    setWindowTitle(QStringLiteral("Répertoire : impression"));

    auto* letters = new QGroupBox(this);
    auto* lettersLayout = new QGridLayout(letters);
    m_range[0] = option(letters, QStringLiteral("Option3(0)"), QStringLiteral("Lettre par lettre - Lettre"));
    m_range[1] = option(letters, QStringLiteral("Option3(1)"), QStringLiteral("En continu de A à Z"));
    m_range[2] = option(letters, QStringLiteral("Option3(2)"), QStringLiteral("En continu (tout)"));
    m_letter = new QComboBox(letters);
    m_letter->setObjectName(QStringLiteral("Combo1"));
    for (char c = 'A'; c <= 'Z'; ++c)
        m_letter->addItem(QString(QLatin1Char(c)));
    // "*" follows A to Z as the last item; imprimer passes the first character of whichever item
    // is current.
    m_letter->addItem(QStringLiteral("*"));
    lettersLayout->addWidget(m_range[0], 0, 0);
    lettersLayout->addWidget(m_letter, 0, 1);
    lettersLayout->addWidget(m_range[1], 1, 0, 1, 2);
    lettersLayout->addWidget(m_range[2], 2, 0, 1, 2);
    m_range[0]->setChecked(true);
    // The letter combo is enabled only while letter by letter is chosen. It starts enabled because
    // that option is checked before the connection is made.
    connect(m_range[0], &QRadioButton::toggled, m_letter, &QWidget::setEnabled);

    auto* by = new QGroupBox(this);
    auto* byLayout = new QVBoxLayout(by);
    m_by[0] = option(by, QStringLiteral("Option2(0)"), QStringLiteral("Membre par membre"));
    m_by[1] = option(by, QStringLiteral("Option2(1)"), QStringLiteral("Par (chef de) famille"));
    byLayout->addWidget(m_by[0]);
    byLayout->addWidget(m_by[1]);
    m_by[0]->setChecked(true);
    // Only the family button is watched; it also emits when it turns off, which re-enables the
    // categories.
    connect(m_by[1], &QRadioButton::toggled, this, &FrmImpressionRepertoire::familiesChanged);

    auto* who = new QGroupBox(this);
    auto* whoLayout = new QVBoxLayout(who);
    QStringList captions = {QStringLiteral("Tout le répertoire"), QStringLiteral("Membres 1905"),
                            QStringLiteral("Membres 1901"), QStringLiteral("Membres 1901 ou 1905")};
    // The fixed captions above are kept unless categoryCaptions returns. captions.value gives an
    // empty caption for any index past the end of the list.
    guarded(ctx, [&] { captions = DirectoryExtracts::categoryCaptions(ctx); });
    for (int i = 0; i < 4; ++i) {
        m_category[i] = option(who, QStringLiteral("Option1(%1)").arg(i), captions.value(i));
        whoLayout->addWidget(m_category[i]);
    }
    m_category[0]->setChecked(true);

    auto* print = new QPushButton(QStringLiteral("&Imprimer"), this);
    print->setObjectName(QStringLiteral("Cmd_Imprimer"));
    print->setToolTip(QStringLiteral("Aperçu avant impression / Impression"));
    print->setDefault(true);
    auto* quit = new QPushButton(QStringLiteral("&Fermer"), this);
    quit->setObjectName(QStringLiteral("Cmd_Quitter"));
    connect(print, &QPushButton::clicked, this, &FrmImpressionRepertoire::imprimer);
    connect(quit, &QPushButton::clicked, this, [this] {
        // When the widget has a parent, the parent is closed so that the whole window goes, as on
        // Escape.
        if (parentWidget())
            parentWidget()->close();
        else
            close();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(letters);
    layout->addWidget(by);
    layout->addWidget(who);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(print);
    buttons->addWidget(quit);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void FrmImpressionRepertoire::familiesChanged() {
    // Families print the whole directory: the category options do not apply.
    const bool families = m_by[1]->isChecked();
    if (families) m_category[0]->setChecked(true);
    for (QRadioButton* b : m_category)
        b->setEnabled(!families);
}

void FrmImpressionRepertoire::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        if (parentWidget())
            parentWidget()->close();
        else
            close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FrmImpressionRepertoire::imprimer() {
    DirectoryExtract extract;
    extract.families = m_by[1]->isChecked();
    // Abandoning the options prints nothing. The options are read back from
    // ctx.config.printOptions below, after the dialog has stored them.
    if (!FrmConfigImpressRepertoire::choose(m_ctx, extract.families, this)) return;
    extract.range = m_range[0]->isChecked()   ? DirectoryExtract::Range::Letter
                    : m_range[1]->isChecked() ? DirectoryExtract::Range::AtoZ
                                              : DirectoryExtract::Range::Everything;
    // The letter is read whatever the range, and it is "*" when the last item is chosen.
    extract.letter = m_letter->currentText().at(0);
    for (int i = 0; i < 4; ++i) {
        // Exactly one category is checked, because the buttons share a group box and one of them
        // starts checked.
        if (m_category[i]->isChecked()) extract.category = i;
    }
    extract.categoryCaption = m_category[extract.category]->text();
    guarded(m_ctx, [&] {
        // Families print columns 2 to 4; other extracts print the range the print computes from
        // the chosen options.
        DirectoryPrint print(m_ctx, DirectoryPrintOptions(m_ctx.config.printOptions));
        const QString title = DirectoryExtracts::remplir(print, m_ctx, extract);
        // An extract without anyone is said, and empties the preview.
        m_nav.printRows(print.list(), extract.families ? 2 : print.firstColumn(),
                        extract.families ? 4 : print.lastColumn(), title);
    });
}
