// SPDX-License-Identifier: GPL-3.0-or-later
#include "barresauclavier.h"

#include <QBarSet>
#include <QChartView>
#include <QKeyEvent>

#include <algorithm>

namespace {

// The bar in hand, set apart from the blue of the others; the white of
// its count stays readable on it.
constexpr QColor CouleurEnMain(0xB3, 0x4D, 0x00);

}  // namespace

BarresAuClavier::BarresAuClavier(QChartView* vue) : QObject(vue), vue_(vue), nom_(vue->accessibleName())
{
    vue_->setFocusPolicy(Qt::StrongFocus);
    vue_->installEventFilter(this);
}

void BarresAuClavier::suit(QBarSet* barres, const QStringList& libelles)
{
    barres_ = barres;
    libelles_ = libelles;
    enMain_ = -1;
    barres->setSelectedColor(CouleurEnMain);
    // Read from the top, as the chart shows them: the most frequent first.
    QStringList figures;
    for (auto barre = static_cast<int>(libelles.size()) - 1; barre >= 0; --barre)
        figures.append(figure(barre));
    vue_->setAccessibleDescription(figures.join(QStringLiteral(" ; ")));
    vue_->setAccessibleName(nom_);
    connect(barres, &QBarSet::clicked, this, [this](int barre) {
        prend(barre);
        emit barreChoisie(barre);
    });
    if (vue_->hasFocus())
        prend(static_cast<int>(libelles.size()) - 1);
}

QString BarresAuClavier::figure(int barre) const
{
    return libelles_[barre] + QStringLiteral(" : ") + QString::number(barres_->at(barre));
}

void BarresAuClavier::prend(int barre)
{
    if (!barres_ || libelles_.isEmpty())
        return;
    enMain_ = std::clamp(barre, 0, static_cast<int>(libelles_.size()) - 1);
    barres_->deselectAllBars();
    barres_->selectBar(enMain_);
    vue_->setAccessibleName(nom_ + QStringLiteral(" : ") + figure(enMain_));
}

bool BarresAuClavier::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet != vue_ || !barres_)
        return QObject::eventFilter(objet, evenement);
    // The bar in hand shows while the keys walk the bars, not after.
    if (evenement->type() == QEvent::FocusIn)
        prend(enMain_ < 0 ? static_cast<int>(libelles_.size()) - 1 : enMain_);
    if (evenement->type() == QEvent::FocusOut)
        barres_->deselectAllBars();
    if (evenement->type() != QEvent::KeyPress)
        return QObject::eventFilter(objet, evenement);
    // The bars go upwards: Up moves to the next one.
    switch (static_cast<QKeyEvent*>(evenement)->key()) {
    case Qt::Key_Up:
    case Qt::Key_Right:
        prend(enMain_ + 1);
        return true;
    case Qt::Key_Down:
    case Qt::Key_Left:
        prend(enMain_ - 1);
        return true;
    case Qt::Key_Home:
        prend(static_cast<int>(libelles_.size()) - 1);
        return true;
    case Qt::Key_End:
        prend(0);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (enMain_ >= 0)
            emit barreChoisie(enMain_);
        return true;
    default:
        return QObject::eventFilter(objet, evenement);
    }
}
