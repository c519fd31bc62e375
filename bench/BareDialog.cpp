// The yardstick of the start-up benchmark: the least a Qt 6 program shows, a QDialog with one
// button, built like the programmer (same flags, same Qt). With WIDTHxHEIGHT it takes that size,
// so that it paints as large a window as the programmer's and the two differ only in what they
// load and build.
// Usage: bare_dialog [WIDTHxHEIGHT]

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Bare dialog"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QPushButton(QStringLiteral("OK"), &dialog));
    if (argc > 1) {
        const QStringList size = QString::fromLocal8Bit(argv[1]).split(QLatin1Char('x'));
        if (size.size() == 2) dialog.setFixedSize(size[0].toInt(), size[1].toInt());
    }
    dialog.show();
    return dialog.exec();
}
