#pragma once
// The recovery timer's bar: the part of full hit points recovered, coloured by how far it is,
// with the percentage written over it.

#include <QWidget>

namespace qv {

class CRecoveryTimer;

class CRecoveryBar : public QWidget {
    Q_OBJECT
public:
    explicit CRecoveryBar(const CRecoveryTimer& timer, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {283, 19}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const CRecoveryTimer& timer_;
};

}  // namespace qv
