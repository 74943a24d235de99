#pragma once
#include "common/Dialogs.h"

#include <QString>

// One question of a series asked item by item: Oui, "Oui pour tous" (this one and every one
// after it), Non, Annuler (no more questions). Offered by the dialogs that can show the four
// buttons; with any other dialogs the question is asked with Oui, Non and Annuler.
class SeriesQuestions {
public:
    enum class Answer { Yes, YesToAll, No, Cancel };

    virtual ~SeriesQuestions() = default;
    virtual Answer questionInSeries(Dialogs::Icon icon, const QString& title, const QString& text) = 0;

    // Through `dialogs`, Oui the default.
    static Answer ask(Dialogs& dialogs, Dialogs::Icon icon, const QString& title, const QString& text) {
        if (auto* series = dynamic_cast<SeriesQuestions*>(&dialogs)) return series->questionInSeries(icon, title, text);
        switch (dialogs.question(icon, title, text, false, true)) {
        case Dialogs::Answer::Yes: return Answer::Yes;
        case Dialogs::Answer::No: return Answer::No;
        case Dialogs::Answer::Cancel: break;
        }
        return Answer::Cancel;
    }
};
