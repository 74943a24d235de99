/*
 * Builds the about window: a coloured band with the church picture on the left, and a column of
 * centred lines on the right. The lines give the program title, the version, the credit line and
 * catalogue texts 1 to 5. The mail and site lines carry their URL in dynamic properties.
 * mousePressEvent finds the child under the click and hands a marked link's URL to the openUrl
 * callback. It always emits closeRequested, leaving the closing to the owner.
 */
#include "frame/windows/FrmCopyright.h"

#include "store/AppContext.h"
#include "ui/Pictures.h"
#include "ui/Twips.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {
// Returns a centred, word-wrapped label with the given point size and weight. The colour is set
// through the palette's WindowText role.
QLabel* line(QWidget* parent, const QString& text, int points, const QColor& colour, bool bold = false) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    QFont f = label->font();
    f.setPointSize(points);
    f.setBold(bold);
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
    return label;
}
} // namespace

// Static, so the text can be read without building a window.
QString FrmCopyright::creditLine() { return QStringLiteral("Velmar - logiciels pour les églises"); }

FrmCopyright::FrmCopyright(AppContext& ctx, std::function<void(const QUrl&)> openUrl, QWidget* parent)
    : QWidget(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("FrmCopyright"));
    setWindowTitle(QStringLiteral("A propos de « ") + ctx.programTitle + QStringLiteral(" »"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto* band = new QLabel(this);
    band->setObjectName(QStringLiteral("Picture1"));
    band->setAutoFillBackground(true);
    QPalette bp = band->palette();
    bp.setColor(QPalette::Window, QColor(1, 71, 107));
    band->setPalette(bp);
    band->setPixmap(QPixmap::fromImage(Pictures::get(QStringLiteral("church"), 64)));
    band->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    band->setFixedWidth(Twips::toPixelsX(1400, this));

    auto* text = new QVBoxLayout;
    text->addWidget(line(this, ctx.programTitle, 18, QColor(139, 0, 0), true));
    text->addWidget(line(this, ctx.versionText(), 8, Qt::black));
    text->addSpacing(8);
    text->addWidget(line(this, creditLine(), 12, Qt::blue));
    // Catalogue texts 1 and 2 sit together, and text 3 follows after a gap.
    for (int n : {1, 2}) text->addWidget(line(this, ctx.TexteCatalogue(n), 10, Qt::black));
    text->addSpacing(8);
    text->addWidget(line(this, ctx.TexteCatalogue(3), 10, Qt::black));
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    text->addWidget(rule);

    const QString address = ctx.TexteCatalogue(4);
    const QString site = ctx.TexteCatalogue(5);
    // This captures text by reference, which holds because it is only called inside this
    // constructor.
    auto link = [&](const char* name, const QString& caption, const QUrl& url) {
        auto* label = line(this, caption, 10, Qt::blue);
        label->setObjectName(QString::fromLatin1(name));
        QFont f = label->font();
        f.setUnderline(true);
        label->setFont(f);
        label->setCursor(Qt::PointingHandCursor);
        // The URL is kept as a property, and mousePressEvent reads it back from whichever label
        // was clicked.
        label->setProperty("url", url);
        text->addWidget(label);
        return label;
    };
    // The resulting URL is the mailto scheme, then catalogue text 4 as the path, then a Subject
    // query holding the program title.
    QUrl mail;
    mail.setScheme(QStringLiteral("mailto"));
    mail.setPath(address);
    mail.setQuery(QStringLiteral("Subject=") + ctx.programTitle);
    auto* mailLabel = link("Label_Mail", QStringLiteral("E-Mail : ") + address, mail);
    auto* siteLabel = link("Label_Site", QStringLiteral("Site : ") + site, QUrl(site));
    for (QLabel* l : {mailLabel, siteLabel}) {
        // With no text interaction, the label does not take the press, so it goes on to this
        // window's mousePressEvent.
        l->setTextInteractionFlags(Qt::NoTextInteraction);
        // Only these two labels carry the mark. On any other child the property is missing, and
        // toBool gives false.
        l->setProperty("openUrl", true);
    }
    // The links open their address; any other click closes the window.
    m_openUrl = std::move(openUrl);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 12, 12);
    row->addWidget(band);
    row->addLayout(text, 1);
    setFixedSize(Twips::toPixelsX(6800, this), Twips::toPixelsY(4400, this));
}

void FrmCopyright::mousePressEvent(QMouseEvent* event) {
    // childAt returns the deepest child under the point, which is the label itself, or null over
    // the bare background.
    QWidget* under = childAt(event->position().toPoint());
    // Without a callback, a click on a link only closes the window.
    if (under && under->property("openUrl").toBool() && m_openUrl) m_openUrl(under->property("url").toUrl());
    // Emitted for every press, link or not. The window never closes itself.
    Q_EMIT closeRequested();
}
