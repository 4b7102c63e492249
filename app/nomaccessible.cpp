// SPDX-License-Identifier: GPL-3.0-or-later
#include "nomaccessible.h"

#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// The text of the label that names `controle` (its buddy), without the
// mark of its Alt key; empty when none does.
QString Etiquette(const QWidget* controle)
{
    for (const QWidget* parent = controle->parentWidget(); parent; parent = parent->parentWidget()) {
        for (const QLabel* etiquette : parent->findChildren<QLabel*>()) {
            if (etiquette->buddy() == controle)
                return QString(etiquette->text()).remove(u'&');
        }
    }
    return {};
}

class ListeNommee : public QAccessibleWidget {
public:
    explicit ListeNommee(QComboBox* liste) : QAccessibleWidget(liste, QAccessible::ComboBox) {}

    QString text(QAccessible::Text type) const override
    {
        const auto* liste = static_cast<const QComboBox*>(widget());
        switch (type) {
        case QAccessible::Name: {
            if (!liste->accessibleName().isEmpty())
                return liste->accessibleName();
            const QString etiquette = Etiquette(liste);
            return etiquette.isEmpty() ? text(QAccessible::Value) : etiquette;
        }
        case QAccessible::Value:
            return liste->isEditable() && liste->lineEdit() ? liste->lineEdit()->text() : liste->currentText();
        default:
            return QAccessibleWidget::text(type);
        }
    }
};

QAccessibleInterface* Fabrique(const QString& classe, QObject* objet)
{
    auto* liste = qobject_cast<QComboBox*>(objet);
    if (!liste || classe.isEmpty())
        return nullptr;
    return new ListeNommee(liste);
}

}  // namespace

void InstalleNomsAccessibles()
{
    static const bool installe = [] {
        QAccessible::installFactory(Fabrique);
        return true;
    }();
    (void)installe;
}
