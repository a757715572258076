/*
 * Builds the wizard test fixture. It writes design setup files in the XML form the library reads,
 * renders logged host calls as text, and checks that a test left no boxes, override cursor or
 * windows behind. WizardHost registers the library with the runtime's plug-in manager, clears the
 * host command state, answers the current design name, and through setDesign installs a handler
 * that writes a new setup file into its temporary directory on each request, as setSetupFile
 * chooses. The wizard is opened by evaluating a vocabulary call and found again under the main
 * window by its object name.
 */
#include "wizardfixture.h"

#include "boxanswerer.h"

#include "model/design.h"
#include "plugin/registration.h"
#include "tarnhost/runtime/tarnhostruntime.h"
#include "wizard/emsetupwizard.h"

#include <QApplication>
#include <QFile>
#include <QWidget>
#include <QXmlStreamWriter>
#include <QtTest>

using tarnhost::CommandCall;
using tarnhost::HostCommands;
using tarnhost::Runtime;
using tarnhost::Value;

namespace {

// The pin's single point comes from seed (seed 3 gives "3 6"), so pins with different seeds lie at
// different points. Every pin is on layer TOP.
void writePin(QXmlStreamWriter &xml, const QString &name, int termNumber, const QString &netName, int seed)
{
    xml.writeStartElement("pin");
    xml.writeAttribute("name", name);
    xml.writeTextElement("type", "Pin");
    xml.writeEmptyElement("layerId");
    xml.writeAttribute("name", "TOP");
    xml.writeTextElement("geoType", "0");
    xml.writeStartElement("points");
    xml.writeTextElement("point", QStringLiteral("%1 %2").arg(seed).arg(seed * 2));
    xml.writeEndElement();
    xml.writeTextElement("term_number", QString::number(termNumber));
    xml.writeTextElement("net_name", netName);
    xml.writeEndElement();
}

} // namespace

// The nets come first, then one layout pin per port, then the component U1 when any net has
// component pins. The output is the same for the same list of nets.
QByteArray setupFileText(const QList<FixtureNet> &nets)
{
    QByteArray text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement("design");
    xml.writeAttribute("version", "1.0");
    xml.writeStartElement("cell");
    xml.writeAttribute("name", "board");
    xml.writeTextElement("library", "demo");
    xml.writeStartElement("view");
    xml.writeAttribute("name", "schematic");
    xml.writeTextElement("type", "Schematic");
    xml.writeEndElement();

    xml.writeStartElement("view");
    xml.writeAttribute("name", "layout");
    xml.writeTextElement("type", "Layout");
    xml.writeStartElement("nets");
    for (const FixtureNet &net : nets) {
        xml.writeStartElement("net");
        xml.writeAttribute("name", net.name);
        xml.writeAttribute("enabled", net.enabled ? "1" : "0");
        xml.writeTextElement("type", net.type);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    // Port numbers run across all nets in order: nets A with two ports and B with one give P1 and
    // P2 on A, and P3 on B.
    int term = 0;
    xml.writeStartElement("pins");
    for (const FixtureNet &net : nets) {
        for (int p = 0; p < net.viewPins; ++p) {
            ++term;
            writePin(xml, QStringLiteral("P%1").arg(term), term, net.name, term);
        }
    }
    xml.writeEndElement();
    // This first pass only counts, so U1 is written only when some net has component pins. The
    // counter is then reset so U1's pins are numbered from 1.
    int componentTerm = 0;
    for (const FixtureNet &net : nets)
        componentTerm += net.componentPins;
    xml.writeStartElement("components");
    // Without component pins the components element is written empty.
    if (componentTerm > 0) {
        xml.writeStartElement("component");
        xml.writeAttribute("name", "U1");
        xml.writeTextElement("type", "Device");
        xml.writeTextElement("cell_name", "demo:ic");
        xml.writeStartElement("pins");
        componentTerm = 0;
        for (const FixtureNet &net : nets) {
            for (int p = 0; p < net.componentPins; ++p) {
                ++componentTerm;
                writePin(xml, QStringLiteral("U1.%1").arg(componentTerm), componentTerm, net.name, componentTerm);
            }
        }
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement(); // view
    xml.writeEndElement(); // cell
    xml.writeStartElement("frequencyPlan");
    xml.writeAttribute("mode", "0");
    xml.writeAttribute("adaptive", "1");
    xml.writeEndElement();
    xml.writeEndElement(); // design
    xml.writeEndDocument();
    return text;
}

// numberedNets("n", 3) gives n1, n2 and n3, each with the defaults: enabled Signal net, one port,
// no component pins. A count of 0 or less gives an empty list.
QList<FixtureNet> numberedNets(const QString &prefix, int count)
{
    QList<FixtureNet> nets;
    for (int i = 1; i <= count; ++i)
        nets.append({prefix + QString::number(i)});
    return nets;
}

// The function name followed by the arguments' literals, joined by ", " inside parentheses; a call
// with no arguments gives "f()".
QString callText(const CommandCall &call)
{
    QStringList arguments;
    for (const Value &argument : call.arguments)
        arguments << argument.literal();
    return call.function + u'(' + arguments.join(QStringLiteral(", ")) + u')';
}

// Only the calls logged for that function, in the order the log returns them.
QStringList callTexts(const QString &function)
{
    QStringList texts;
    for (const CommandCall &call : HostCommands::instance().calls(function))
        texts << callText(call);
    return texts;
}

QStringList allCallTexts()
{
    QStringList texts;
    for (const CommandCall &call : HostCommands::instance().log())
        texts << callText(call);
    return texts;
}

// Takes ownership of the answerer. On an unexpected box its texts become the failure message. It
// is destroyed before the cursor and window checks, so those checks see the state after it is
// gone.
void verifyLeftClean(std::unique_ptr<BoxAnswerer> boxes)
{
    QVERIFY2(boxes->allExpected(), qPrintable(boxes->texts().join(u'\n')));
    QCOMPARE(boxes->pending(), 0);
    boxes.reset();
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QCOMPARE(strayWindows(), QStringList());
}

QStringList strayWindows()
{
    QStringList stray;
    // The main window is never counted; a hidden window without a parent still is.
    QWidget *main = Runtime::instance().mainWindow();
    for (QWidget *window : QApplication::topLevelWidgets()) {
        // Hidden windows with a parent (a wait box) go with their parent.
        if (window != main && (window->isVisible() || !window->parentWidget()))
            stray << QStringLiteral("%1 %2").arg(window->metaObject()->className(), window->objectName());
    }
    return stray;
}

// The library is registered first. The reset then drops calls and answers from earlier tests
// before the design name answer is set, so that answer is in place for the test.
WizardHost::WizardHost()
{
    RegisterLibraryContents(Runtime::instance().pluginManager());
    HostCommands::instance().reset();
    HostCommands::instance().setAnswer(QStringLiteral("Brisel_getCurrentDesignName"), Value::string(designName()));
}

WizardHost::~WizardHost()
{
    // Handlers may refer to a test's locals: none answers what closing the wizard still sends.
    HostCommands::instance().reset();
    // The wizard is deleted after the reset, so the calls it sends while closing are logged but no
    // handler of this host runs.
    closeWizard();
}

void WizardHost::setDesign(const QList<FixtureNet> &nets)
{
    m_nets = nets;
    // The handler captures this, so the host must outlive its use; the destructor's reset removes
    // the handler first.
    HostCommands::instance().setHandler(QStringLiteral("Brisel_writeSetupFile"), [this](const QList<Value> &) {
        // The count rises before the observer runs and before the mode is checked, so NoPath
        // requests count too, and the first file is setup1.xml.
        ++m_written;
        if (m_observer)
            m_observer();
        // NoPath answers an empty text and writes no file; m_lastPath keeps the previous path.
        if (m_mode == SetupFile::NoPath)
            return Value::string(QString());
        m_lastPath = m_dir.filePath(QStringLiteral("setup%1.xml").arg(m_written));
        // Unreadable writes the start of a document whose elements are never closed, so the design
        // reader fails on it.
        if (m_mode == SetupFile::Unreadable) {
            QFile file(m_lastPath);
            if (!file.open(QIODevice::WriteOnly) || file.write("<design><cell name=\"board\"><library>") < 0)
                qFatal("the fixture can't write %s", qPrintable(m_lastPath));
        } else {
            // Written mode writes the nets current at request time, so a later setDesign changes
            // only the files written afterwards.
            rewriteSetupFile(m_nets);
        }
        return Value::string(m_lastPath);
    });
}

// Needs an earlier write request. Until then m_lastPath is empty, the open fails and qFatal aborts
// the test.
void WizardHost::rewriteSetupFile(const QList<FixtureNet> &nets)
{
    QFile file(m_lastPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(setupFileText(nets)) < 0)
        qFatal("the fixture can't write %s", qPrintable(m_lastPath));
}

// Every call overwrites the same design.xml. The file is closed before reading so its content is
// flushed to disk.
brisel::SharedDesignP WizardHost::readDesign(const QList<FixtureNet> &nets)
{
    const QString path = m_dir.filePath(QStringLiteral("design.xml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(setupFileText(nets)) < 0)
        qFatal("the fixture can't write %s", qPrintable(path));
    file.close();
    bool ok = true;
    // The Design constructor reports failure through ok; a design that does not read aborts the
    // run instead of failing one check.
    auto design = std::make_shared<brisel::Design>(path, &ok);
    if (!ok)
        qFatal("the fixture design does not read");
    return design;
}

brisel::EMSetupWizard *WizardHost::openWizard()
{
    // Opening goes through the script runtime, the same path the host menu takes; the new wizard
    // is then looked up rather than returned by the call.
    Runtime::instance().evaluate(QStringLiteral("RaVo_brisel_openEMSetupWizard(tarnhost_mainWindow())"));
    return wizard();
}

brisel::EMSetupWizard *WizardHost::wizard() const
{
    QWidget *main = Runtime::instance().mainWindow();
    // Answers null when there is no main window or no child with the wizard's object name.
    return main ? main->findChild<brisel::EMSetupWizard *>(QStringLiteral("brisel_setup")) : nullptr;
}

void WizardHost::closeWizard()
{
    // Deleting null does nothing, so closing without an open wizard has no effect.
    delete wizard();
}
