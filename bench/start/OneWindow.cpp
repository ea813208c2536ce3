// The peer of the start-up benchmark: the smallest Qt Widgets program with one
// window, a label in a layout, shown at once.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->addWidget(new QLabel(QStringLiteral("Hello"), &window));
    window.resize(480, 320);
    window.show();
    return app.exec();
}
