import { serialise } from '../platform/log';
import './InitFailure.css';

// Error objects show their message; anything else its JSON text, so a core text keeps its quotes and
// shows its line breaks as \n.
export function initErrorText(error: unknown): string {
  return error instanceof Error ? error.message : serialise(error);
}

export function InitFailure({ error }: { error: unknown }) {
  return (
    <main className="init-failure">
      <p>
        An error has occurred when attempted to initalize the launcher. Please report this on our Discord and include
        the following error message:
      </p>
      <p className="init-failure__error">{initErrorText(error)}</p>
    </main>
  );
}
