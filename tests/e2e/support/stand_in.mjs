// A stand-in service on a launcher's session bus, one of the programs the tests build: it prints "ready"
// once it owns its name, then one JSON line for everything it is asked. It ends with the other processes
// of the launcher's test.
import { toolPath } from './launcher.mjs';
import { ended, start, waitFor } from './processes.mjs';

export async function startStandIn(variable, busAddress) {
  const env = { PATH: process.env.PATH, DBUS_SESSION_BUS_ADDRESS: busAddress };
  const service = start(toolPath(variable), [], { env });
  await waitFor(`${variable} to own its name`, () => service.stdoutText.includes('\n') || ended(service));
  if (!service.stdoutText.startsWith('ready\n')) throw new Error(`${variable} failed: ${service.stderrText}`);
  return {
    env,
    // What it printed after "ready", one record a line.
    records: () =>
      service.stdoutText
        .split('\n')
        .slice(1)
        .filter(Boolean)
        .map((line) => JSON.parse(line)),
  };
}
