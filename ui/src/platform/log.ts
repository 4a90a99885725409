import { invoke } from './bridge';

export type LogLevel = 'error' | 'warn' | 'info' | 'debug' | 'trace';

// The page's records go into the program's own log file.
export function writeLog(level: LogLevel, message: string): Promise<void> {
  return invoke<void>('framework:log|write', { level, message });
}

// Logs at level error; a log that cannot be written is only worth a console line.
export function logError(message: string): void {
  writeLog('error', message).catch((failure: unknown) => console.error('Failed to write to the log:', failure));
}

// Error objects serialise to {} by default, which would lose everything worth logging.
function describeErrors(_key: string, value: unknown): unknown {
  if (!(value instanceof Error)) return value;
  return { ...value, name: value.name, message: value.message, stack: value.stack };
}

// The JSON text of any value, errors included; values JSON cannot write fall back to their text.
export function serialise(value: unknown): string {
  try {
    return JSON.stringify(value, describeErrors) ?? String(value);
  } catch {
    return String(value);
  }
}
