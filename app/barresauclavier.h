// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QBarSet;
class QChartView;

// The bars of a chart within reach of the keyboard and of a screen reader:
// the chart takes the focus from the Tab key, the arrow keys walk its bars,
// the bar in hand shows in another colour and Enter or Space chooses it, as a
// click does. The chart's name says the bar in hand, its description every
// answer with its count.
class BarresAuClavier : public QObject {
    Q_OBJECT

public:
    // The chart's own name heads the names it takes from its bars.
    explicit BarresAuClavier(QChartView* vue);

    // The bars now shown, from the bottom up; `libelles` are their answers.
    void suit(QBarSet* barres, const QStringList& libelles);

signals:
    void barreChoisie(int barre);

private:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void prend(int barre);
    QString figure(int barre) const;

    QChartView* vue_;
    QString nom_;
    QPointer<QBarSet> barres_;
    QStringList libelles_;
    int enMain_ = -1;
};
