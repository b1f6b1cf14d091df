// Salvenor: the program entry hands over to the start-up sequence of the core.
#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return 0;
}
