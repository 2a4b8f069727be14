/*
 * Routes four fault signals to a filter that each thread sets for itself. The first guard in the
 * process installs one shared handler and saves the host's actions; the last guard puts them back.
 * On a fault the handler reads the machine state, builds a record and calls the thread's filter,
 * which may leave by throwing. Without a filter, or when it returns, the signal goes on to the
 * saved host action.
 */
#include "Platform/System/HardwareFaults.h"

#include <csignal>
#include <cstddef>
#include <mutex>
#include <utility>

#include <pthread.h>
#include <ucontext.h>

namespace System {

namespace {

constexpr int FaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};

// This model needs no allocation on first use, which a signal handler could not afford.
[[gnu::tls_model("initial-exec")]] constinit thread_local CFaultFilter threadFilter = nullptr;

// Covers guardCount and the changing of handlers. The handler reads hostActions without it, since
// a signal handler may not lock a mutex.
std::mutex installationLock;
int guardCount = 0;
struct sigaction hostActions[NSIG];

// What the processor knew at the fault.
struct CMachineState {
    uintptr_t Instruction = 0;
    uintptr_t Stack = 0;
    TAccessKind Access = TAccessKind::Unknown;
    std::optional<uint32_t> FloatState;
};

#ifdef __x86_64__

CMachineState readMachineState(const mcontext_t& machine)
{
    constexpr greg_t PageFaultTrap = 14;
    constexpr greg_t WriteBit = 1 << 1;
    constexpr greg_t FetchBit = 1 << 4;

    CMachineState state{static_cast<uintptr_t>(machine.gregs[REG_RIP]), static_cast<uintptr_t>(machine.gregs[REG_RSP])};
    // Only a page fault has an error code with these bits; other traps leave Access as Unknown. A
    // code of 6 has the write bit and gives Write, 4 gives Read, and 20 has the fetch bit and
    // gives Execute.
    if (machine.gregs[REG_TRAPNO] == PageFaultTrap) {
        if ((machine.gregs[REG_ERR] & FetchBit) != 0)
            state.Access = TAccessKind::Execute;
        else
            state.Access = (machine.gregs[REG_ERR] & WriteBit) != 0 ? TAccessKind::Write : TAccessKind::Read;
    }
    if (machine.fpregs != nullptr)
        state.FloatState = machine.fpregs->mxcsr;
    return state;
}

void restoreFloatControl(const CMachineState& state)
{
    // The status bits are sticky. They are cleared so that code running after the throw does not
    // take the old fault for its own, while masks and rounding mode are kept.
    constexpr uint32_t StatusBits = 0x3F;
    if (state.FloatState)
        __builtin_ia32_ldmxcsr(*state.FloatState & ~StatusBits);
}

#else

CMachineState readMachineState(const mcontext_t&)
{
    // The zero stack pointer also turns off the stack overflow test, so such a fault is recorded
    // as an access violation.
    return {};
}

void restoreFloatControl(const CMachineState&) {}

#endif

TExceptionCode getArithmeticCode(int cause)
{
    switch (cause) {
    case FPE_INTDIV:
        return TExceptionCode::IntegerDivideByZero;
    case FPE_INTOVF:
        return TExceptionCode::IntegerOverflow;
    case FPE_FLTDIV:
        return TExceptionCode::FloatDivideByZero;
    case FPE_FLTOVF:
        return TExceptionCode::FloatOverflow;
    case FPE_FLTUND:
        return TExceptionCode::FloatUnderflow;
    case FPE_FLTRES:
        return TExceptionCode::FloatInexactResult;
    case FPE_FLTSUB:
        return TExceptionCode::ArrayBoundsExceeded;
    // FPE_FLTINV lands here too, with any cause not listed.
    default:
        return TExceptionCode::FloatInvalidOperation;
    }
}

// Memory at the stack pointer is inaccessible only when the stack has run out.
bool isAtStackPointer(uintptr_t address, const CMachineState& state)
{
    // For a stack pointer of 0x10000 this accepts 0xF000 to 0x10FFF.
    constexpr uintptr_t Reach = 4096;
    return state.Stack != 0 && address + Reach >= state.Stack && address < state.Stack + Reach;
}

CExceptionRecord makeRecord(const siginfo_t& info, const CMachineState& state)
{
    const auto address = reinterpret_cast<uintptr_t>(info.si_addr);
    const auto access = static_cast<uintptr_t>(state.Access);
    const auto record = [&](TExceptionCode code, auto... parameters) {
        return CExceptionRecord{code, state.Instruction, sizeof...(parameters), {parameters...}, state.FloatState};
    };

    switch (info.si_signo) {
    case SIGSEGV:
        // Running out of stack also arrives as SIGSEGV, so it must be told apart first.
        if (isAtStackPointer(address, state))
            return record(TExceptionCode::StackOverflow);
        return record(TExceptionCode::AccessViolation, access, address);
    case SIGBUS:
        if (info.si_code == BUS_ADRALN)
            return record(TExceptionCode::DatatypeMisalignment);
        return record(TExceptionCode::InPageError, access, address, static_cast<uintptr_t>(info.si_code));
    case SIGFPE:
        return record(getArithmeticCode(info.si_code));
    default:
        if (info.si_code == ILL_PRVOPC || info.si_code == ILL_PRVREG)
            return record(TExceptionCode::PrivilegedInstruction);
        return record(TExceptionCode::IllegalInstruction);
    }
}

bool isCausedByInstruction(const siginfo_t& info)
{
    // Linux gives positive codes to signals that the kernel raises for a fault, and zero or
    // negative ones to those sent by kill, raise or sigqueue.
    return info.si_code > 0;
}

void passToHost(int signal, siginfo_t* info, void* context)
{
    // A copy, because a one-shot action is wiped from the table before it is called.
    const struct sigaction action = hostActions[signal];
    if (action.sa_handler == SIG_IGN && !isCausedByInstruction(*info))
        return;
    if (action.sa_handler == SIG_DFL || action.sa_handler == SIG_IGN) {
        // The process is to end. A faulting instruction sees to that by running again.
        std::signal(signal, SIG_DFL);
        // The signal is blocked while the handler runs, so the raised one takes effect on return.
        if (!isCausedByInstruction(*info))
            std::raise(signal);
        return;
    }
    // Imitates the kernel, which knows only our handler's flags and mask. A zeroed action means
    // SIG_DFL, so the next such signal gets the default treatment.
    if ((action.sa_flags & SA_RESETHAND) != 0)
        hostActions[signal] = {};
    pthread_sigmask(SIG_BLOCK, &action.sa_mask, nullptr);
    if ((action.sa_flags & SA_SIGINFO) != 0)
        action.sa_sigaction(signal, info, context);
    else
        action.sa_handler(signal);
}

void handleSignal(int signal, siginfo_t* info, void* context)
{
    if (threadFilter != nullptr && isCausedByInstruction(*info)) {
        // Were the signal left blocked after a throw, the next such fault would end the process
        // instead of coming here.
        const auto& interrupted = *static_cast<const ucontext_t*>(context);
        const CMachineState state = readMachineState(interrupted.uc_mcontext);
        // An exception bypasses the return from the handler, which would have restored these two.
        pthread_sigmask(SIG_SETMASK, &interrupted.uc_sigmask, nullptr);
        restoreFloatControl(state);
        threadFilter(makeRecord(*info, state));
    }
    passToHost(signal, info, context);
}

bool isOurHandlerSet(int signal)
{
    struct sigaction current {};
    sigaction(signal, nullptr, &current);
    return current.sa_sigaction == handleSignal;
}

void installHandlers()
{
    struct sigaction ours {};
    ours.sa_sigaction = handleSignal;
    // Without SA_ONSTACK an overflowed stack would have no room for the handler's own frame.
    ours.sa_flags = SA_SIGINFO | SA_ONSTACK;
    for (const int signal : FaultSignals) {
        // Saving our own handler as the host's would make passToHost lead back to itself without
        // end.
        if (!isOurHandlerSet(signal))
            sigaction(signal, &ours, &hostActions[signal]);
    }
}

void restoreHostHandlers()
{
    for (const int signal : FaultSignals) {
        // The host may have set a new handler meanwhile.
        if (isOurHandlerSet(signal))
            sigaction(signal, &hostActions[signal], nullptr);
    }
}

} // namespace

// Where the handler runs, so that it can do so when the thread's own stack has overflowed.
class CFaultGuard::CSignalStack {
public:
    CSignalStack()
    {
        const stack_t stack{.ss_sp = memory, .ss_size = sizeof(memory)};
        // The alternate stack belongs to the calling thread, so the destructor must run on that
        // same thread.
        sigaltstack(&stack, &previous);
    }
    ~CSignalStack() { sigaltstack(&previous, nullptr); }

private:
    stack_t previous{.ss_flags = SS_DISABLE};
    // Building a message and searching for its catcher both happen here.
    std::byte memory[256 * 1024];
};

// A guard with no outer filter brings the signal stack, and those nested in it share that one. The
// filter is set last, once stack and handlers are in place.
CFaultGuard::CFaultGuard(CFaultFilter filter) :
    outerFilter(threadFilter), signalStack(outerFilter == nullptr ? std::make_unique<CSignalStack>() : nullptr)
{
    const std::lock_guard guard(installationLock);
    if (guardCount++ == 0)
        installHandlers();
    threadFilter = filter;
}

// Guards must end in reverse order on the thread that made them, as each puts back the filter it
// found. The signal stack goes last, after this body.
CFaultGuard::~CFaultGuard()
{
    threadFilter = outerFilter;
    const std::lock_guard guard(installationLock);
    if (--guardCount == 0)
        restoreHostHandlers();
}

} // namespace System
