/*
 * Sorts a failed load by its exception type into no retry, a fixed back-off or the delay the
 * service asked for. The stored exception is rethrown and the first matching catch decides, so a
 * derived type must stand above any base caught here.
 */
#include "data/sitedata/pipeline/panelqueryretry.h"

#include "core/json/modelreaderror.h"
#include "core/kernel/kernelerrors.h"
#include "core/network/appexception.h"
#include "core/network/httpfailure.h"
#include "data/sitedata/cache/framecodec.h"
#include "data/sitedata/frames/frameparser.h"
#include "data/sitedata/source/queryfailures.h"

namespace korvo {

using namespace std::chrono_literals;

namespace {
bool panelRetryIsClientStatus(std::optional<int> status) { return status && *status >= 400 && *status <= 499; }

std::optional<std::chrono::milliseconds> panelRetryBackOff(int retryCount)
{
    // Count 0 gives 2000 ms and count 1 gives 4000 ms; a third retry is not granted. The check
    // also keeps negative counts away from the shift, where they would be undefined.
    if (retryCount < 0 || retryCount > 1)
        return std::nullopt;
    return std::chrono::milliseconds(2000LL << retryCount);
}
} // namespace

std::optional<std::chrono::milliseconds> panelQueryRetry(int retryCount, std::exception_ptr error)
{
    // Rethrowing a null pointer is undefined, so it is answered first.
    if (!error)
        return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const QueryCancelledException &) {
        return std::nullopt;
    } catch (const std::logic_error &) { // state errors, bad arguments, out of range
        return std::nullopt;
    } catch (const std::range_error &) {
        return std::nullopt;
    } catch (const ModelReadError &) { // malformed dashboards
        return std::nullopt;
    } catch (const FrameTypeError &) { // malformed query answers
        return std::nullopt;
    } catch (const FrameCodecTypeError &) {
        return std::nullopt;
    } catch (const FormatError &) {
        return std::nullopt;
    } catch (const ProviderDependencyError &) { // the watched provider retries by its own policy
        return std::nullopt;
    } catch (const QueryRejectedException &) {
        return std::nullopt;
    } catch (const HttpFailure &failure) {
        // A 404 ends the retries, a 503 backs off, and a failure without a status backs off unless
        // it is a time-out.
        if (panelRetryIsClientStatus(failure.statusCode()) || isTimeout(failure.kind()))
            return std::nullopt;
        return panelRetryBackOff(retryCount);
    } catch (const NetworkException &failure) {
        if (panelRetryIsClientStatus(failure.statusCode()))
            return std::nullopt;
        return panelRetryBackOff(retryCount);
    } catch (const QueryTimeoutException &timeout) {
        // Granted once, with the same delay that pinQueryFailure gives the window's pin.
        if (retryCount != 0)
            return std::nullopt;
        return std::chrono::milliseconds(timeout.retryAfter());
    } catch (...) {
        return panelRetryBackOff(retryCount);
    }
}

} // namespace korvo
