#include "frame/windows/ConfigurationGenerale.h"

#include "store/AppContext.h"
#include "store/SortOption.h"
#include "ui/BarProgress.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

// Hosts three settings that take effect at different times. The export format buttons rewrite
// character index 1 of the options text as soon as one is chosen. The French order box saves
// through SortOption on each toggle. The font list changes the program font only when `valider`
// runs. `activation` shows the stored values each time and fills the font list once. `valider`
// writes the configuration file if the font changed, then closes the host window or this one.
ConfigurationGenerale::ConfigurationGenerale(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("ConfigurationGenerale"));
    setWindowTitle(ctx.TexteCatalogue(417));

    auto* format = new QGroupBox(ctx.TexteCatalogue(415), this);
    format->setObjectName(QStringLiteral("Frame_FormatExport"));
    auto* formatRow = new QHBoxLayout(format);
    const char* const names[2] = {"txt", "csv"};
    for (int i = 0; i < 2; ++i) {
        m_format[i] = new QRadioButton(QLatin1String(names[i]), format);
        m_format[i]->setObjectName(QStringLiteral("Option_FormatExport(%1)").arg(i));
        formatRow->addWidget(m_format[i]);
        // The choice counts at once; the options text is saved with the settings file at the end.
        connect(m_format[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // Option 1 (csv) writes "C" and option 0 (txt) writes "T", so "xT…" becomes "xC…".
            // Only the button turning on acts, so one change writes once.
            if (on) m_ctx.optionsText.replace(1, 1, i == 1 ? QStringLiteral("C") : QStringLiteral("T"));
        });
    }
    formatRow->addStretch(1);

    auto* order = new QGroupBox(QStringLiteral("Listes de personnes"), this);
    order->setObjectName(QStringLiteral("Frame_Classement"));
    auto* orderRow = new QHBoxLayout(order);
    m_frenchOrder = new QCheckBox(QStringLiteral("Classement à la française"), order);
    m_frenchOrder->setObjectName(QStringLiteral("Check_ClassementFrancais"));
    m_frenchOrder->setToolTip(
        QStringLiteral("É, È, Ê, Ë classés sous E, Œ sous O, Ç sous C ; listes triées par nom puis prénom"));
    orderRow->addWidget(m_frenchOrder);
    orderRow->addStretch(1);
    // Counts at once, for every list opened afterwards, and is kept with the data folder.
    connect(m_frenchOrder, &QCheckBox::toggled, this, [this](bool on) {
        QString error;
        if (!SortOption::setFrenchOrder(m_ctx, on, &error)) {
            m_ctx.dialogs.message(Dialogs::Icon::Error, m_ctx.programTitle, error);
            // Signals are blocked so that putting the box back does not run this handler again and
            // retry the save.
            const QSignalBlocker keep(m_frenchOrder);
            m_frenchOrder->setChecked(!on);
        }
    });

    auto* printing = new QGroupBox(ctx.TexteCatalogue(416), this);
    printing->setObjectName(QStringLiteral("Frame_Impression"));
    auto* printingColumn = new QVBoxLayout(printing);
    m_fonts = new QListWidget(printing);
    m_fonts->setObjectName(QStringLiteral("ListPolices"));
    m_fonts->setToolTip(QStringLiteral("Polices de caractères disponibles"));
    m_bar = new QProgressBar(printing);
    m_bar->setObjectName(QStringLiteral("ProgressBar1"));
    m_bar->hide();
    printingColumn->addWidget(new QLabel(QStringLiteral("Polices de caractères disponibles"), printing));
    printingColumn->addWidget(m_fonts, 1);
    printingColumn->addWidget(m_bar);

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* foot = new QHBoxLayout;
    foot->addStretch(1);
    foot->addWidget(ok);
    auto* column = new QVBoxLayout(this);
    column->addWidget(format);
    column->addWidget(order);
    column->addWidget(printing, 1);
    column->addLayout(foot);

    connect(ok, &QPushButton::clicked, this, &ConfigurationGenerale::valider);
    connect(m_fonts, &QListWidget::itemDoubleClicked, this, [this] { valider(); });
    resize(Twips::toPixelsX(5200, this), Twips::toPixelsY(6600, this));
}

void ConfigurationGenerale::activation() {
    (m_ctx.optionsText.mid(1, 1) == QLatin1String("C") ? m_format[1] : m_format[0])->setChecked(true);
    {
        // Signals are blocked so that showing the stored value does not save it again.
        const QSignalBlocker shown(m_frenchOrder);
        m_frenchOrder->setChecked(SortOption::frenchOrder(m_ctx));
    }
    // The fonts are listed only on the first activation; later activations keep the list and its
    // current row.
    if (m_fonts->count() > 0) return;
    BarProgress progress;
    progress.setBar(m_bar);
    BusyScope busy(progress);
    m_bar->show();
    const QStringList families = QFontDatabase::families();
    // Repainting is held off while every family is added, with one progress step per family.
    m_fonts->setUpdatesEnabled(false);
    for (int i = 0; i < families.size(); ++i) {
        auto* item = new QListWidgetItem(families[i], m_fonts);
        item->setFont(QFont(families[i], 10));
        item->setSizeHint(QSize(0, Twips::toPixelsY(350, this)));
        progress.set(0, families.size(), i + 1);
    }
    // The list is sorted after filling. The configured font is then looked up by exact text,
    // trimmed of surrounding spaces, and nothing is selected when this computer lacks it.
    m_fonts->sortItems();
    const auto same = m_fonts->findItems(m_ctx.config.printFont.trimmed(), Qt::MatchExactly);
    if (!same.isEmpty()) m_fonts->setCurrentItem(same.first());
    m_fonts->setUpdatesEnabled(true);
    m_bar->hide();
}

void ConfigurationGenerale::valider() {
    // No row chosen (the program font is not among those of this computer): it stays as it was.
    if (QListWidgetItem* item = m_fonts->currentItem(); item && item->text() != m_ctx.config.printFont) {
        m_ctx.config.printFont = item->text();
        QString error;
        if (!m_ctx.config.write(m_ctx.configPath(), &error))
            m_ctx.dialogs.message(Dialogs::Icon::Error, m_ctx.programTitle, error);
    }
    // Closes the host window when this widget is embedded in one, else closes itself.
    if (parentWidget())
        parentWidget()->close();
    else
        close();
}

void ConfigurationGenerale::keyPressEvent(QKeyEvent* event) {
    // Escape also confirms: it keeps the selected font rather than cancelling.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        valider();
        return;
    }
    QWidget::keyPressEvent(event);
}
