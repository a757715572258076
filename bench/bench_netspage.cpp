// The nets page's models on a design of 20,000 nets: building the model, sorting by name and one filter
// keystroke, each printed as a multiple of the same work on a bare QStandardItemModel and
// QSortFilterProxyModel holding the same texts. Not a test: run it in a release build.

#include "model/cell.h"
#include "model/design.h"
#include "model/enumerations.h"
#include "model/net.h"
#include "model/view.h"
#include "wizard/netsitemmodel.h"
#include "wizard/netsproxymodel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

using namespace brisel;

namespace {

constexpr int netCount = 20000;
constexpr int rounds = 7;

// Net names as boards have them: pad nets, bus signals, numbered nets and a few supplies.
QString netName(int i)
{
    switch (i % 4) {
    case 0:
        return QStringLiteral("Net-(U%1-Pad%2)").arg(i / 40).arg(i % 40);
    case 1:
        return QStringLiteral("/DDR%1/DQ%2").arg(i % 3).arg(i);
    case 2:
        return QStringLiteral("net%1").arg(i);
    default:
        return i % 100 == 3 ? QStringLiteral("+3V3_%1").arg(i) : QStringLiteral("GND%1").arg(i);
    }
}

SharedDesignP makeDesign()
{
    auto design = std::make_shared<Design>();
    design->cell = std::make_shared<Cell>();
    design->cell->library = QStringLiteral("demo");
    design->cell->name = QStringLiteral("board");
    auto view = std::make_shared<View>();
    view->name = QStringLiteral("layout");
    view->type = 1;
    for (int i = 0; i < netCount; ++i)
        view->nets.append(std::make_shared<Net>(netName(i), i % 7 == 0 ? 2 : (i % 11 == 0 ? 1 : 0), i % 13 != 0));
    design->cell->views.append(view);
    return design;
}

std::unique_ptr<QStandardItemModel> bareModel(const SharedViewP &view)
{
    auto model = std::make_unique<QStandardItemModel>();
    model->setHorizontalHeaderLabels({QStringLiteral("Type"), QStringLiteral("Name")});
    for (const SharedNetP &net : std::as_const(view->nets))
        model->appendRow({new QStandardItem(NetTypes.at(net->type)), new QStandardItem(net->name)});
    return model;
}

// The best of several rounds, in milliseconds; setup runs untimed before each round.
double best(const std::function<void()> &setup, const std::function<void()> &work)
{
    double fastest = 1e300;
    for (int round = 0; round < rounds; ++round) {
        setup();
        QElapsedTimer timer;
        timer.start();
        work();
        fastest = std::min(fastest, timer.nsecsElapsed() / 1e6);
    }
    return fastest;
}

void report(const char *what, double ours, double bare)
{
    std::printf("%s: %.2fx bare (%.1f ms against %.1f ms)\n", what, ours / bare, ours, bare);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const SharedDesignP design = makeDesign();
    const SharedViewP view = design->cell->views.first();

    std::unique_ptr<NetsItemModel> nets;
    std::unique_ptr<QStandardItemModel> bare;
    const double buildOurs = best([&] { nets.reset(); },
                                  [&] { nets = std::make_unique<NetsItemModel>(design, view); });
    const double buildBare = best([&] { bare.reset(); }, [&] { bare = bareModel(view); });
    report("build", buildOurs, buildBare);

    NetsProxyModel netsProxy;
    QSortFilterProxyModel bareProxy;
    netsProxy.setSourceModel(nets.get());
    bareProxy.setSourceModel(bare.get());
    netsProxy.setFilterKeyColumn(NetsItemModel::NameColumn);
    bareProxy.setFilterKeyColumn(1);
    const double sortOurs = best([&] { netsProxy.sort(-1); }, [&] { netsProxy.sort(1); });
    const double sortBare = best([&] { bareProxy.sort(-1); }, [&] { bareProxy.sort(1); });
    report("sort", sortOurs, sortBare);

    // The user has typed "U1" and types "2", in a table sorted by name.
    const double filterOurs = best([&] { netsProxy.setFilterRegExp(QStringLiteral("U1")); },
                                   [&] { netsProxy.setFilterRegExp(QStringLiteral("U12")); });
    const double filterBare = best([&] { bareProxy.setFilterRegularExpression(QStringLiteral("U1")); },
                                   [&] { bareProxy.setFilterRegularExpression(QStringLiteral("U12")); });
    report("filter", filterOurs, filterBare);
    return 0;
}
