import { create } from 'zustand';
import { createJSONStorage, persist } from 'zustand/middleware';

interface ToastSettings {
  toastsEnabled: boolean;
  setToastsEnabled: (enabled: boolean) => void;
}

// Kept in local storage as {"state":{"toastsEnabled":…},"version":0}.
export const useToastSettings = create<ToastSettings>()(
  persist(
    (set) => ({
      toastsEnabled: true,
      setToastsEnabled: (toastsEnabled) => set({ toastsEnabled }),
    }),
    {
      name: 'toast-settings',
      version: 0,
      storage: createJSONStorage(() => localStorage),
      partialize: ({ toastsEnabled }) => ({ toastsEnabled }),
    },
  ),
);
