import { QueryClientProvider, type QueryClient } from '@tanstack/react-query';
import { useEffect, useState } from 'react';
import { RouterProvider, type DataRouter } from 'react-router';
import { useAuthStore } from '../community/authStore';
import { DialogLayer } from '../dialogs/DialogHost';
import { setTrayNotificationsLabel } from '../platform/commands';
import { onNotificationsToggled, onTrayPlay } from '../platform/events';
import { useToastSettings } from '../queue/toastSettingsStore';
import { ErrorGuard } from './ErrorGuard';
import { InitFailure } from './InitFailure';
import { LoadingOverlay } from './LoadingOverlay';
import { TitleBar } from './TitleBar';
import { launchFromTray } from './trayPlay';
import './Root.css';

const reportFailure = (what: string) => (failure: unknown) => console.error(what, failure);

// The root's own start-up steps, after the overlay has asked for init and the pages for their reads.
function useShellConnection() {
  useEffect(() => {
    useAuthStore.getState().restoreSession().catch(reportFailure('Could not restore the session:'));
    setTrayNotificationsLabel(useToastSettings.getState().toastsEnabled).catch(
      reportFailure('Could not set the tray notifications item:'),
    );
    // The tray's item changed the switch: store it, without telling the core what it already knows.
    const subscriptions = [
      onNotificationsToggled((enabled) => useToastSettings.getState().setToastsEnabled(enabled)),
      onTrayPlay((profile) => void launchFromTray(profile)),
    ];
    return () => subscriptions.forEach((subscription) => void subscription.then((unlisten) => unlisten()));
  }, []);
}

export function Root({ router, queryClient }: { router: DataRouter; queryClient: QueryClient }) {
  // Wrapped, so that an init rejected with no value still counts as a failure.
  const [initFailure, setInitFailure] = useState<{ error: unknown } | null>(null);
  useShellConnection();

  return (
    <QueryClientProvider client={queryClient}>
      {/* First, so that its init is sent before the pages' first commands, which then wait for its answer. */}
      <LoadingOverlay onInitError={(error) => setInitFailure({ error })} />
      <ErrorGuard>
        <DialogLayer>
          <TitleBar />
          <div className="frame-body">
            {initFailure ? <InitFailure error={initFailure.error} /> : <RouterProvider router={router} />}
          </div>
        </DialogLayer>
      </ErrorGuard>
    </QueryClientProvider>
  );
}
