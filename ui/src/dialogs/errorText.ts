import { serialise } from '../platform/log';

// What the error dialog shows of any error value: core errors are texts, shown unchanged.
export function errorDialogText(error: unknown): string {
  if (error instanceof Error) return error.message;
  if (typeof error === 'string') return error;
  return serialise(error);
}
