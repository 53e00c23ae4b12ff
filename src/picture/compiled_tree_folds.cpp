// The folds of the compiler (see private/folds.h). Unsigned 32-bit arithmetic is that of the tapes:
// it wraps, and a scale or offset of ~0u is -1.

#include <cstdlib>
#include <optional>
#include <utility>

#include "picture/private/folds.h"

namespace tape {

Kind joinKinds(Kind left, Kind right) {
    if (left == Kind::constant) return right;
    if (right == Kind::constant || left == right) return left;
    return Kind::mixed;
}

namespace {

constexpr std::uint32_t kMinusOne = ~0u;
constexpr std::uint32_t kMinimum = 0x80000000u;

Operand constantOperand(std::uint32_t value) { return {Source::constant, value}; }

Compiled constant(std::uint32_t value) { return {Kind::constant, constantOperand(value)}; }

Compiled plain(Kind kind, const Operand& operand, bool absolute = false) {
    Compiled value{kind, operand};
    value.absoluteOperand = absolute;
    return value;
}

// A value split into scale * base + offset, its base with nothing pending.
struct Linear {
    Compiled base;
    std::uint32_t scale;
    std::uint32_t offset;
};

// The value of a term scale * operand as an operand and the sign that is still to be applied.
struct Term {
    Operand operand;
    std::uint32_t sign;  // 1 or kMinusOne.
};

class Folder {
public:
    explicit Folder(Tapes& target) : tapes(target) {}

    Compiled fold(Operation operation, const Compiled& left, const Compiled& right) {
        if (left.kind == Kind::constant && right.kind == Kind::constant) {
            return constant(applyScalar(operation, left.operand.value, right.operand.value));
        }
        switch (operation) {
            case Operation::add: return sum(left, right, 1);
            case Operation::subtract: return sum(left, right, kMinusOne);
            case Operation::multiply: return product(left, right);
            case Operation::negate: return product(left, constant(kMinusOne));
            case Operation::absolute: return absoluteOf(left);
            case Operation::divide: return quotient(left, right);
            case Operation::bitAnd:
            case Operation::bitOr:
            case Operation::bitXor: return bitwise(operation, left, right);
        }
        return left;
    }

    Compiled written(const Compiled& value) {
        const Operand k = value.held == nullptr ? constantOperand(value.constant) : heldOperand(*value.held);
        switch (value.pending) {
            case Pending::none: return value;
            case Pending::linear: return plain(value.kind, writtenLinear(value));
            case Pending::bitAnd: return plain(value.kind, emit(value.kind, Operation::bitAnd, value.operand, k));
            case Pending::bitOr: return plain(value.kind, emit(value.kind, Operation::bitOr, value.operand, k));
            case Pending::bitXor: return plain(value.kind, emit(value.kind, Operation::bitXor, value.operand, k));
            case Pending::divide: return plain(value.kind, emit(value.kind, Operation::divide, value.operand, k));
        }
        return value;
    }

private:
    Operand emit(Kind kind, Operation operation, const Operand& left, const Operand& right) {
        return tapes.emit(kind, operation, left, right);
    }

    // A value that every operand value turns into the same constant: the operand is read no more.
    Compiled always(const Compiled& value, std::uint32_t result) {
        if (value.kind != Kind::constant) tapes.release(value.kind, value.operand);
        if (value.held != nullptr) tapes.release(value.held->kind, value.held->operand);
        return constant(result);
    }

    // One instruction where the scale or the offset is 1, -1 or 0, else two.
    Operand writtenLinear(const Compiled& value) {
        const Kind kind = value.kind;
        const Operand scale = constantOperand(value.scale);
        const Operand offset = constantOperand(value.constant);
        if (value.constant == 0) {
            if (value.scale == kMinusOne) return emit(kind, Operation::negate, value.operand, constantOperand(0));
            return emit(kind, Operation::multiply, value.operand, scale);
        }
        if (value.scale == 1) return emit(kind, Operation::add, value.operand, offset);
        if (value.scale == kMinusOne) return emit(kind, Operation::subtract, offset, value.operand);
        return emit(kind, Operation::add, emit(kind, Operation::multiply, value.operand, scale), offset);
    }

    Linear linearOf(const Compiled& value) {
        if (value.pending == Pending::linear) {
            Compiled base = value;
            base.pending = Pending::none;
            return {base, value.scale, value.constant};
        }
        return {written(value), 1, 0};
    }

    Compiled linear(const Compiled& base, std::uint32_t scale, std::uint32_t offset) {
        if (scale == 0) return always(base, offset);
        if (scale == 1 && offset == 0) return base;
        Compiled value = base;
        value.pending = Pending::linear;
        value.scale = scale;
        value.constant = offset;
        return value;
    }

    // The value as the pixel tape reads it when it meets a value of another kind: what it holds
    // back is written into its own tape, which runs once per picture or once per row.
    Compiled lifted(const Compiled& value, Kind kind) {
        if (value.kind == kind || value.kind == Kind::constant) return value;
        const Compiled own = written(value);
        return plain(Kind::mixed, tapes.pixelOperand(own.kind, own.operand), own.absoluteOperand);
    }

    static bool sameInput(const Compiled& a, const Compiled& b) {
        return a.kind == b.kind && a.operand.source == Source::input && b.operand.source == Source::input &&
               a.operand.value == b.operand.value;
    }

    Term term(const Linear& value, std::uint32_t scale) {
        if (scale == 1 || scale == kMinusOne) return {value.base.operand, scale};
        return {emit(value.base.kind, Operation::multiply, value.base.operand, constantOperand(scale)), 1};
    }

    // left + sign * right.
    Compiled sum(const Compiled& left, const Compiled& right, std::uint32_t sign) {
        if (right.kind == Kind::constant) {
            const Linear a = linearOf(left);
            return linear(a.base, a.scale, a.offset + sign * right.operand.value);
        }
        if (left.kind == Kind::constant) {
            const Linear b = linearOf(right);
            return linear(b.base, sign * b.scale, left.operand.value + sign * b.offset);
        }
        const Kind kind = joinKinds(left.kind, right.kind);
        const Linear a = linearOf(lifted(left, kind));
        const Linear b = linearOf(lifted(right, kind));
        const std::uint32_t bScale = sign * b.scale;
        const std::uint32_t offset = a.offset + sign * b.offset;
        if (sameInput(a.base, b.base)) return linear(a.base, a.scale + bScale, offset);
        if (a.scale == bScale)
            return linear(plain(kind, emit(kind, Operation::add, a.base.operand, b.base.operand)), a.scale, offset);
        if (a.scale == 0u - bScale) {  // -u + v is v - u.
            const bool swap = a.scale == kMinusOne;
            const Operand& plus = swap ? b.base.operand : a.base.operand;
            const Operand& minus = swap ? a.base.operand : b.base.operand;
            return linear(plain(kind, emit(kind, Operation::subtract, plus, minus)), swap ? 1 : a.scale, offset);
        }
        const Term p = term(a, a.scale);
        const Term q = term(b, bScale);
        if (p.sign == q.sign)
            return linear(plain(kind, emit(kind, Operation::add, p.operand, q.operand)), p.sign, offset);
        const bool pPositive = p.sign == 1;
        const Operand& plus = pPositive ? p.operand : q.operand;
        const Operand& minus = pPositive ? q.operand : p.operand;
        return linear(plain(kind, emit(kind, Operation::subtract, plus, minus)), 1, offset);
    }

    // -(v / d) is v / -d for every divisor held back (whose magnitude is at least 2) but the minimum.
    Compiled product(const Compiled& left, const Compiled& right) {
        if (left.kind == Kind::constant) return product(right, left);
        if (right.kind == Kind::constant) {
            const std::uint32_t k = right.operand.value;
            if (k == kMinusOne && left.pending == Pending::divide && left.constant != kMinimum) {
                Compiled negated = left;
                negated.constant = 0u - left.constant;
                return negated;
            }
            const Linear a = linearOf(left);
            return linear(a.base, a.scale * k, a.offset * k);
        }
        // (s * u) * (t * v) is (s * t) * (u * v); an operand with an offset is written out first.
        const Kind kind = joinKinds(left.kind, right.kind);
        Linear a = linearOf(lifted(left, kind));
        Linear b = linearOf(lifted(right, kind));
        for (Linear* side : {&a, &b}) {
            if (side->offset == 0) continue;
            Compiled whole = linear(side->base, side->scale, side->offset);
            *side = {written(whole), 1, 0};
        }
        return linear(plain(kind, emit(kind, Operation::multiply, a.base.operand, b.base.operand)), a.scale * b.scale,
                      0);
    }

    // |-v| is |v| and ||v|| is |v|, at the minimum too, whose negation and absolute value are itself.
    Compiled absoluteOf(const Compiled& value) {
        Compiled v = value;
        if (v.pending == Pending::linear && v.scale == kMinusOne && v.constant == 0) v.pending = Pending::none;
        if (v.pending == Pending::none && v.absoluteOperand) return v;
        const Compiled own = written(v);
        return plain(own.kind, emit(own.kind, Operation::absolute, own.operand, constantOperand(0)), true);
    }

    // A zero divisor gives 0, 0 divided by anything is 0, and v / -1 is -v at the minimum too.
    // (v / a) / b is v / (a * b) for constants of magnitude 2 or more, since truncation toward zero
    // takes the sign apart; when |a * b| exceeds 2^31 the quotient is 0 whatever v is, since |v / a|
    // is at most 2^31 / |a|, below |b|.
    Compiled quotient(const Compiled& left, const Compiled& right) {
        if (right.kind == Kind::constant) {
            const std::uint32_t d = right.operand.value;
            if (d == 0) return always(left, 0);
            if (d == 1) return left;
            if (d == kMinusOne) return product(left, constant(kMinusOne));
            if (left.pending == Pending::divide) {
                const std::int64_t a = static_cast<std::int32_t>(left.constant);
                const std::int64_t b = static_cast<std::int32_t>(d);
                const std::int64_t magnitude = std::llabs(a * b);
                constexpr std::int64_t kTwoTo31 = std::int64_t{1} << 31;
                if (magnitude > kTwoTo31) return always(left, 0);
                if (magnitude < kTwoTo31) {
                    Compiled value = left;
                    value.constant = static_cast<std::uint32_t>(static_cast<std::int32_t>(a * b));
                    return value;
                }
            }
            Compiled value = written(left);
            value.pending = Pending::divide;
            value.constant = d;
            value.absoluteOperand = false;
            return value;
        }
        if (left.kind == Kind::constant && left.operand.value == 0) return always(right, 0);
        return written(left, right, Operation::divide);
    }

    // x & x and x | x are x, x ^ x is 0; a constant's identities; two masks of one operation make one.
    Compiled bitwise(Operation operation, const Compiled& left, const Compiled& right) {
        if (left.kind == Kind::constant) return bitwise(operation, right, left);
        if (right.kind != Kind::constant) {
            if (sameInput(left, right) && left.pending == Pending::none && right.pending == Pending::none) {
                return operation == Operation::bitXor ? constant(0) : left;
            }
            if (const std::optional<Compiled> joined = joinedHeld(operation, left, right)) return *joined;
            return written(left, right, operation);
        }
        const std::uint32_t k = right.operand.value;
        const Pending same = pendingOf(operation);
        switch (operation) {
            case Operation::bitAnd:
                if (k == 0) return always(left, 0);
                if (k == kMinusOne) return left;
                break;
            case Operation::bitOr:
                if (k == 0) return left;
                if (k == kMinusOne) return always(left, kMinusOne);
                break;
            case Operation::bitXor:
                if (k == 0) return left;
                break;
            case Operation::add:
            case Operation::subtract:
            case Operation::multiply:
            case Operation::divide:
            case Operation::negate:
            case Operation::absolute: break;
        }
        if (left.pending == same && left.held != nullptr) {
            return withHeld(operation, left, fold(operation, *left.held, right));
        }
        if (left.pending == same) {
            Compiled base = left;
            base.pending = Pending::none;
            const std::uint32_t mask = applyScalar(operation, left.constant, k);
            return bitwise(operation, base, constant(mask));
        }
        if (operation == Operation::bitXor && k == kMinusOne) {  // ~v is -v - 1.
            const Linear a = linearOf(left);
            return linear(a.base, 0u - a.scale, 0u - a.offset - 1);
        }
        Compiled value = written(left);
        value.pending = same;
        value.constant = k;
        value.absoluteOperand = false;
        return value;
    }

    static Pending pendingOf(Operation operation) {
        switch (operation) {
            case Operation::bitAnd: return Pending::bitAnd;
            case Operation::bitOr: return Pending::bitOr;
            case Operation::bitXor: return Pending::bitXor;
            case Operation::add:
            case Operation::subtract:
            case Operation::multiply:
            case Operation::divide:
            case Operation::negate:
            case Operation::absolute: break;
        }
        return Pending::none;
    }

    // How the pixel tape reads a held operand, written out in its own tape.
    Operand heldOperand(const Compiled& held) {
        const Compiled own = written(held);
        return tapes.pixelOperand(own.kind, own.operand);
    }

    // value, whose operation holds an operand back, with held in its place; a constant is then the
    // operation's constant.
    Compiled withHeld(Operation operation, const Compiled& value, const Compiled& held) {
        Compiled base = value;
        base.pending = Pending::none;
        base.held = nullptr;
        if (held.kind == Kind::constant) return bitwise(operation, base, held);
        Compiled joined = value;
        joined.held = std::make_shared<const Compiled>(held);
        joined.constant = 0;
        return joined;
    }

    // a op b for a bitwise op, a value of X alone or of Y alone held back beside a value of another
    // kind, so that what joins it later runs in its own tape: (v & Y) & 89 is v & (Y & 89).
    std::optional<Compiled> joinedHeld(Operation operation, const Compiled& a, const Compiled& b) {
        const Pending same = pendingOf(operation);
        for (const auto& [holder, other] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
            if (holder->pending == same && holder->held != nullptr && other->kind == holder->held->kind) {
                return withHeld(operation, *holder, fold(operation, *holder->held, *other));
            }
        }
        if (a.kind == b.kind) return std::nullopt;
        const auto heldFirst = [](const Compiled& value) {
            return value.kind == Kind::yOnly ? 0 : value.kind == Kind::xOnly ? 1 : 2;
        };
        const bool holdB = heldFirst(b) <= heldFirst(a);
        const Compiled& base = holdB ? a : b;
        Compiled held = holdB ? b : a;
        Compiled start = base;
        if (base.pending == same && base.held == nullptr) {  // (v & 89) & Y is v & (Y & 89).
            held = fold(operation, held, constant(base.constant));
            start.pending = Pending::none;
        }
        Compiled value = lifted(written(start), Kind::mixed);
        value.pending = same;
        return withHeld(operation, value, held);
    }

    // An instruction over two values that are not constants both, each written out first.
    Compiled written(const Compiled& left, const Compiled& right, Operation operation) {
        const Kind kind = joinKinds(left.kind, right.kind);
        const Compiled a = written(lifted(left, kind));
        const Compiled b = written(lifted(right, kind));
        return plain(kind, emit(kind, operation, a.operand, b.operand));
    }

    Tapes& tapes;
};

}  // namespace

Compiled fold(Tapes& tapes, Operation operation, const Compiled& left, const Compiled& right) {
    return Folder(tapes).fold(operation, left, right);
}

Compiled written(Tapes& tapes, const Compiled& value) { return Folder(tapes).written(value); }

}  // namespace tape
