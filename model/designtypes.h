#pragma once

#include <QMetaType>
#include <QVector>

#include <memory>

// Pointer and list names of the design objects, so that headers can name them without the classes.
namespace brisel {

class Design;
class Cell;
class View;
class Net;
class Term;
class Pin;
class LayerId;
class Component;
class FrequencyPlan;
class ComponentParam;
class CircuitConnection;
class SignalPathExt;
class PdnExt;
class AnalyzerData;

using SharedDesignP = std::shared_ptr<Design>;
using SharedCellP = std::shared_ptr<Cell>;
using SharedViewP = std::shared_ptr<View>;
using SharedNetP = std::shared_ptr<Net>;
using SharedTermP = std::shared_ptr<Term>;
using SharedPinP = std::shared_ptr<Pin>;
using SharedComponentP = std::shared_ptr<Component>;
using SharedFrequencyPlanP = std::shared_ptr<FrequencyPlan>;
using SharedComponentParamP = std::shared_ptr<ComponentParam>;
using SharedCircuitConnectionP = std::shared_ptr<CircuitConnection>;
using SharedSignalPathExtP = std::shared_ptr<SignalPathExt>;
using SharedPdnExtP = std::shared_ptr<PdnExt>;
// The analyzer state is held by its data manager; objects that work on it for a while, such as the
// simulation runners, keep a weak pointer, which empties when the manager replaces or closes the state.
using SharedAnalyzerDataP = std::shared_ptr<AnalyzerData>;
using WeakAnalyzerDataP = std::weak_ptr<AnalyzerData>;

using ViewC = QVector<SharedViewP>;
using NetC = QVector<SharedNetP>;
using TermC = QVector<SharedTermP>;
using PinC = QVector<SharedPinP>;
using ComponentC = QVector<SharedComponentP>;
using ComponentParamC = QVector<SharedComponentParamP>;

// Compares two owned objects by value: two empty pointers are equal, an empty and a set one are not.
template <typename T>
bool sameValue(const std::shared_ptr<T> &a, const std::shared_ptr<T> &b)
{
    if (a == b)
        return true;
    if (!a || !b)
        return false;
    return *a == *b;
}

template <typename T>
bool sameValues(const QVector<std::shared_ptr<T>> &a, const QVector<std::shared_ptr<T>> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!sameValue(a.at(i), b.at(i)))
            return false;
    }
    return true;
}

// A copy of each object of a list, so that no object is shared between the list and its copy.
template <typename T>
QVector<std::shared_ptr<T>> deepCopies(const QVector<std::shared_ptr<T>> &items)
{
    QVector<std::shared_ptr<T>> copies;
    copies.reserve(items.size());
    for (const std::shared_ptr<T> &item : items)
        copies.append(std::make_shared<T>(*item));
    return copies;
}

// Registers the model's meta-types under their names; done once at load, safe to call again.
void registerModelMetaTypes();

} // namespace brisel

Q_DECLARE_METATYPE(brisel::SharedNetP)
Q_DECLARE_METATYPE(brisel::SharedTermP)
Q_DECLARE_METATYPE(brisel::SharedPinP)
Q_DECLARE_METATYPE(brisel::SharedComponentP)
Q_DECLARE_METATYPE(brisel::NetC)
Q_DECLARE_METATYPE(brisel::TermC)
Q_DECLARE_METATYPE(brisel::ComponentC)
