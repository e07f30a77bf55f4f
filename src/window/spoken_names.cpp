// What a screen reader says for each input and result box, made from the labels that tell a sighted
// player what the box holds (the column title, the row title, the unit), so that a changed caption in
// Unit1.ui changes the spoken name with it.
#include <QStringList>

#include <algorithm>
#include <array>
#include <utility>

#include "Unit1.h"
#include "forms/edit.h"
#include "forms/label.h"
#include "ui_Unit1.h"

namespace {
// A caption's words as one reads them: without its line breaks, the blanks at its ends and a closing
// colon.
QString words(QString text) {
    text.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    text = text.trimmed();
    while (text.endsWith(QLatin1Char(':')) || text.endsWith(QChar(0xFF1A)))
        text.chop(1);
    return text.trimmed();
}

// The columns of a caption that titles several boxes, or holds a box between a title and its unit:
// wherever two or more blanks (spaces or ideographic spaces) stand, a box or another title lies under or
// inside them. A column the caption lacks is empty.
// (Split by hand: a regular expression would load and compile PCRE2 at every start for this alone.)
QString column(const forms::Label& label, int index) {
    QString text = label.caption();
    text.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    text = text.trimmed();
    const auto blank = [&text](qsizetype i) {
        return i < text.size() && (text.at(i) == QLatin1Char(' ') || text.at(i) == QChar(0x3000));
    };
    // The caption is trimmed and each gap taken whole, so no column is empty.
    QStringList columns;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype end = i;
        while (blank(end))
            ++end;
        if (end - i >= 2) {
            columns << text.mid(start, i - start);
            start = end;
        }
        i = std::max(end, i + 1);
    }
    columns << text.mid(start);
    return words(columns.value(index));
}

QString words(const forms::Label& label) { return words(label.caption()); }

// A title with its unit after it, as the unit stands beside the box.
QString withUnit(const QString& title, const forms::Label& unit) {
    return title + QChar(0xFF1A) + words(unit);
}
}  // namespace

void TForm1::nameForScreenReaders() {
    Ui::TForm1& f = *ui;
    const std::pair<forms::Edit*, QString> boxes[] = {
        {f.Edit1, column(*f.Label1, 0)},
        {f.Edit2, column(*f.Label1, 1)},
        {f.Edit10, column(*f.Label1, 2)},
        {f.Edit3, words(*f.Label2) + column(*f.Label3, 0)},
        {f.Edit4, words(*f.Label2) + column(*f.Label3, 1)},
        {f.Edit5, withUnit(column(*f.Label4, 0), *f.Label11)},
        {f.Edit6, withUnit(column(*f.Label4, 1), *f.Label9)},
        {f.Edit7, withUnit(words(*f.Label5), *f.Label10)},
        {f.Edit8, words(*f.Label6)},  // its title ends in its unit
        // The box stands between the title and the unit of one caption.
        {f.Edit39, column(*f.lbl4, 0) + QChar(0xFF08) + column(*f.lbl4, 1) + QChar(0xFF09)},
        {f.Edit40, column(*f.lbl7, 0) + QChar(0xFF08) + column(*f.lbl7, 1) + QChar(0xFF09)},
        {f.Edit41, words(*f.lbl9)},
        {f.Edit42, withUnit(words(*f.lbl10), *f.lbl11)},
        {f.Edit43, withUnit(words(*f.lbl10), *f.lbl12)},
        {f.Edit44, withUnit(words(*f.lbl14), *f.lbl15)},
        {f.Edit53, withUnit(words(*f.lbl16), *f.lbl17)},
    };
    for (const auto& [box, name] : boxes)
        box->setAccessibleName(name);

    // A currency amount's four boxes share the title and differ in their unit.
    struct Amount {
        std::array<forms::Edit*, 4> boxes;
        forms::Label* title;
        std::array<forms::Label*, 4> units;
    };
    const Amount amounts[] = {
        {{f.Edit9, f.Edit11, f.Edit12, f.Edit13}, f.Label12, {f.Label15, f.Label16, f.Label17, f.Label18}},
        {{f.Edit14, f.Edit15, f.Edit16, f.Edit17}, f.Label14, {f.Label23, f.Label24, f.Label25, f.Label26}},
        {{f.Edit19, f.Edit20, f.Edit21, f.Edit22}, f.Label33, {f.Label19, f.Label20, f.Label21, f.Label22}},
        {{f.Edit23, f.Edit24, f.Edit25, f.Edit26}, f.Label32, {f.Label28, f.Label29, f.Label30, f.Label31}},
        {{f.Edit27, f.Edit28, f.Edit29, f.Edit30}, f.Label34, {f.Label35, f.Label36, f.Label37, f.Label38}},
    };
    for (const Amount& amount : amounts)
        for (std::size_t i = 0; i < amount.boxes.size(); ++i)
            amount.boxes[i]->setAccessibleName(withUnit(words(*amount.title), *amount.units[i]));

    // The two result labels say that a click copies them.
    for (forms::Label* result : {f.Label7, f.lbl13})
        result->setAccessibleDescription(QString::fromUtf8("单击复制到剪切板"));
}
