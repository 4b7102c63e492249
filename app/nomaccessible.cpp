// SPDX-License-Identifier: GPL-3.0-or-later
#include "nomaccessible.h"

#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>

namespace {

class ListeNommee : public QAccessibleWidget {
public:
    explicit ListeNommee(QComboBox* liste) : QAccessibleWidget(liste, QAccessible::ComboBox) {}

    QString text(QAccessible::Text type) const override
    {
        const auto* liste = static_cast<const QComboBox*>(widget());
        switch (type) {
        case QAccessible::Name:
            return liste->accessibleName().isEmpty() ? text(QAccessible::Value) : liste->accessibleName();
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
