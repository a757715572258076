#pragma once

#include "tarnhost/lang/value.h"

#include <QByteArray>

#include <vector>

namespace tarnhost {

// One node of a parsed text: a literal, a name, or a call with its argument nodes.
struct SyntaxNode
{
    enum Kind { Literal, Name, Call };
    Kind kind = Literal;
    Value value;                 // Literal; NULL for an empty argument position
    QByteArray name;             // Name and Call
    std::vector<SyntaxNode> arguments;
    int line = 1;
    int column = 1;
};

// A statement: an expression, optionally assigned to a variable.
struct Statement
{
    QByteArray target; // empty when the value is not assigned
    SyntaxNode expression;
};

using Script = std::vector<Statement>;

} // namespace tarnhost
