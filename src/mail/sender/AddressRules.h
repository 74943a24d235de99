#pragma once
#include <QString>

// AdresseValide: after trimming and lower-casing, one at sign; before it letters a to z, digits,
// "_", "." and "-"; after it at least one "."; a last label of two or three letters; every other
// label at least two characters of letters, digits and "-".
bool AdresseValide(const QString& text);

// The SMTP server and account name offered for a sender's address.
struct SmtpSuggestion {
    QString server;
    QString account;
};

// Only when the server is empty or exactly "smtp.", or the account is empty: the first entry of
// `presets` (TAB-separated entries "domain|server|mode", at most 100) whose domain is the
// address's gives the server, and the account: the whole address for mode "C", the part before
// the at sign for "N", unchanged otherwise. No entry: "smtp." + domain and the whole address.
// Otherwise the server and account stay as they are.
SmtpSuggestion suggererSmtp(const QString& address, const QString& server, const QString& account,
                            const QString& presets);
