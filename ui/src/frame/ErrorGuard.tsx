import { Component, type ReactNode } from 'react';
import { logError } from '../platform/log';
import { closeWindow } from '../platform/window';
import { discardStoredReads } from './queryCache';
import { reportWindowFailure } from './titleBarPresses';
import './ErrorGuard.css';

const messageOf = (error: unknown) => (error instanceof Error ? error.message : String(error));

function ErrorFallback({ error }: { error: unknown }) {
  return (
    <main className="error-fallback">
      <p className="error-fallback__title">An error has occurred. Please report this to our Discord or GitHub.</p>
      <pre className="error-fallback__message">{messageOf(error)}</pre>
      {/* A close request: the shell hides the window to the tray. */}
      <button type="button" className="error-fallback__close" onClick={() => closeWindow().catch(reportWindowFailure)}>
        Close Launcher
      </button>
    </main>
  );
}

// A screen that throws while rendering is replaced whole by the fallback page; the stored remote reads
// go too, so that a reply behind the fault cannot bring it back at the next start.
export class ErrorGuard extends Component<{ children: ReactNode }, { failure: { error: unknown } | null }> {
  state = { failure: null as { error: unknown } | null };

  static getDerivedStateFromError(error: unknown) {
    return { failure: { error } };
  }

  componentDidCatch(error: unknown) {
    discardStoredReads();
    logError(String(error));
  }

  render() {
    return this.state.failure ? <ErrorFallback error={this.state.failure.error} /> : this.props.children;
  }
}
